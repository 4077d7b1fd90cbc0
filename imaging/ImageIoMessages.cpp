#include "imaging/ImageIoMessages.h"

#include <QCoreApplication>

#include <atomic>

namespace {

std::atomic<QtMessageHandler> previousHandler = nullptr;
std::atomic<bool> installed = false;
thread_local TImageIoWarnings* currentWarnings = nullptr;

bool IsImageIoCategory(const char* category)
{
    const QByteArray name(category ? category : "");
    return name == "qt.gui.imageio" || name.startsWith("qt.gui.imageio.") ||
           name.startsWith("qt.imageformats");
}

// Qt logs libpng's errors in the default category.
bool IsImageIoMessage(const QMessageLogContext& context, const QString& message)
{
    return IsImageIoCategory(context.category) || message.startsWith(QLatin1String("libpng "));
}

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg && IsImageIoMessage(context, message)) {
        if (currentWarnings != nullptr) {
            currentWarnings->Add(message);
            return;
        }
        const QString own = ImageLibraryWarningText(message);
        if (const QtMessageHandler previous = previousHandler.load())
            previous(type, context, own);
        return;
    }
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

} // namespace

void InstallImageIoMessageFilter()
{
    if (installed.exchange(true))
        return;
    previousHandler = qInstallMessageHandler(FilterMessage);
}

QString ImageLibraryWarningText(const QString& libraryText)
{
    return QCoreApplication::translate("ImageIoMessages", "画像ライブラリの警告: %1")
        .arg(libraryText);
}

TImageIoWarnings::TImageIoWarnings() : FOuter(currentWarnings)
{
    currentWarnings = this;
}

TImageIoWarnings::~TImageIoWarnings()
{
    currentWarnings = FOuter;
}
