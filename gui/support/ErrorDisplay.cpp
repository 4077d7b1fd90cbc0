#include "gui/support/ErrorDisplay.h"

#include "gui/dialogs/Prompts.h"
#include "gui/support/Texts.h"
#include "kwlib/KWTextUtils.h"

#include <stdexcept>

void ShowDefaultError(const QString& message)
{
    ShowMessageBox({TMessageKind::Error, ApplicationTitle(), message});
}

void ShowCurrentException()
{
    try {
        throw;
    } catch (const EKWError& e) {
        // The settings library's texts are code page 932.
        ShowDefaultError(QString::fromStdString(e.Utf8Message()));
    } catch (const std::exception& e) {
        ShowDefaultError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowDefaultError(kUnknownError);
    }
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}

#include "moc_ErrorDisplay.cpp"
