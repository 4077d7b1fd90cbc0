// The program entry: the command line's batch work without any window, or the
// application object, the three windows and the event loop.
#include "cli/CommandLine.h"
#include "core/BannerStore.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/Form1.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/support/ProgramIcon.h"
#include "gui/support/Texts.h"
#include "gui/windows/Form2.h"
#include "gui/windows/Form3.h"
#include "i18n/Translation.h"
#include "imaging/ImageIoMessages.h"
#include "kwlib/Cp932.h"
#include "kwlib/KWTextUtils.h"

#include <QTimer>
#include <cfenv>

int main(int argc, char** argv)
{
    // Floating-point faults give infinities or NaNs; they never trap.
    fedisableexcept(FE_ALL_EXCEPT);
    // The image libraries' English warnings become the program's own messages.
    InstallImageIoMessageFilter();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCommandLine request = ParseCommandLine(arguments);
    if (request.Mode != TCommandLine::TMode::Window)
        return RunWithoutWindow(argc, argv, arguments); // no window, so no display is needed

    TApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    InstallLanguage(app, SystemLanguage());
    // The desktop entry's id ties the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorakumo.BannerCut"));
    QApplication::setWindowIcon(ProgramIcon());
    SetApplicationTitle(kApplicationTitle);
    // The settings library reports through this hook; its texts are code page 932.
    SetKWErrorHook([](const std::string& message) { ShowDefaultError(FromCp932(message)); });

    // The banner store and the windows, each owned here once. The main window is given
    // the store, the preview and the display window; the preview reads the store. All go
    // in the reverse order, the store last.
    TBannerStore banners;
    TForm2 preview(banners);
    TForm3 display;
    TForm1 mainWindow(banners, preview, display);
    QObject::connect(&mainWindow, &TForm1::Closed, &app, &QCoreApplication::quit);
    Guarded([&] { mainWindow.RestoreSettings(); });

    mainWindow.show();
    // Files given on the command line ("open with") arrive as if dropped on the window.
    // Once the window is up, so that any question or message shows over it.
    if (!request.Pictures.isEmpty())
        QTimer::singleShot(0, &mainWindow,
                           GuardedSlot([&] { mainWindow.WMDropFiles(request.Pictures); }));
    return app.exec();
}
