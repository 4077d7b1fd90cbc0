#pragma once

#include "export/BannerExport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QProgressDialog;
class QWidget;

// The save-all dialog: the folder, the base name and the format for writing every stored
// banner at once. Like the other dialogs it keeps its state between runs of the command,
// and a test hook can answer it instead of the user. The folder and the format are
// properties, so that the settings file keeps them between runs of the program.
class TSaveAllDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString InitialDir MEMBER Folder)
    Q_PROPERTY(QString Format READ FormatName WRITE SetFormatName)
public:
    QString Folder;
    QString BaseName;
    TBannerFormat Format = TBannerFormat::Jpeg;
    // The encoder's choices, shown below the format (their own Format is not used).
    TExportOptions Options;
    // How many banners will be written: the example names the files as they will be.
    int Count = 1;

    bool Execute(QWidget* parent);
    // The choices the banners are written with: Options in the chosen format.
    TExportOptions ChosenOptions() const;

    // The format as its extension ("jpg", "bmp", "png", "webp", "avif"); an unknown name is
    // ignored.
    QString FormatName() const;
    void SetFormatName(const QString& name);

    using THook = std::function<bool(TSaveAllDialog&)>;
    static void SetHook(THook hook);

    // Called with the progress dialog of a running batch: once as it starts (done 0)
    // and at every report. A test may look at the dialog or press its cancel button.
    using TProgressHook = std::function<void(QProgressDialog&, qsizetype done, qsizetype total)>;
    static void SetProgressHook(TProgressHook hook);
    static void ReportProgress(QProgressDialog& dialog, qsizetype done, qsizetype total);
};

// Widens a progress dialog so that its title fits the window frame's title bar beside the
// frame's own icon and buttons, and so that `widestLabel` (the longest text its label
// will show) fits without the dialog growing while it runs.
void FitProgressDialog(QProgressDialog& dialog, const QString& widestLabel);

// The status line's text once save all wrote the files `written`: how many, the folder,
// and the first and last names.
QString SaveAllDoneText(const QStringList& written);

// What keeps a folder and a base name from taking a batch of banners; empty when nothing
// does. A folder that does not exist yet is fine: the batch makes it.
QString SaveAllProblem(const QString& folder, const QString& baseName);
