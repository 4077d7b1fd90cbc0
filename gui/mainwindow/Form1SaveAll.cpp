// The main window's save-all command: every stored banner written into one folder.
#include "gui/mainwindow/Form1.h"

#include "export/BannerExport.h"
#include "export/SaveTarget.h"
#include "gui/dialogs/Prompts.h"
#include "gui/support/BusyCursor.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/support/Texts.h"
#include "gui/views/StatusLine.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The progress dialog appears only for work that takes longer than this.
constexpr int kProgressDelayMs = 500;

QString ProgressText(qsizetype done, qsizetype total)
{
    return kSaveAllProgress.arg(done).arg(total);
}

// Runs the batch with a progress dialog, keeping the window's events going, and returns
// its result; nothing when the program quits meanwhile (the batch is then cancelled).
std::optional<TBatchSaveResult> RunWithProgress(TBatchSaver& saver, qsizetype total,
                                                QWidget* parent)
{
    QProgressDialog progress(ProgressText(0, total), kCancel, 0, int(total), parent);
    progress.setWindowTitle(kSaveAllCaption);
    FitProgressDialog(progress, ProgressText(total, total));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QEventLoop loop;
    TBatchSaveResult result;
    bool finished = false;
    QObject::connect(&saver, &TBatchSaver::Progress, &progress, [&](qsizetype done, qsizetype all) {
        progress.setLabelText(ProgressText(done, all));
        // Before setValue, which lets a modal dialog's events run and with them the next
        // progress signals: the report then sees the label of its own count.
        TSaveAllDialog::ReportProgress(progress, done, all);
        progress.setValue(int(done));
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &saver, &TBatchSaver::Cancel);
    QObject::connect(&saver, &TBatchSaver::Finished, &loop, [&](const TBatchSaveResult& r) {
        result = r;
        finished = true;
        loop.quit();
    });
    // Starts the clock of the delayed showing.
    progress.setValue(0);
    TSaveAllDialog::ReportProgress(progress, 0, total);
    saver.Start();
    if (!finished)
        loop.exec();
    if (!finished) {
        saver.Cancel();
        return std::nullopt;
    }
    return result;
}

} // namespace

int TForm1::UnsavedBannerCount() const
{
    if (FBanners.Revision() == FSavedRevision)
        return 0;
    // The first FSavedCount banners are saved as long as no clear or removal (an undo of
    // a cut) has reached below them since; a banner taken off and put back by undo and
    // redo counts as unsaved again.
    const int saved = std::min(FSavedCount, FBanners.KeptSince(FSavedRevision));
    return std::max(0, FBanners.Count() - saved);
}

void TForm1::SaveAllBanners()
{
    WriteAllBanners();
    if (std::exchange(FCloseAfterSaveAll, false))
        close();
}

void TForm1::WriteAllBanners()
{
    // One batch at a time: the command may come again before the progress dialog is up.
    if (FSavingAll)
        return;
    if (FBanners.IsEmpty()) {
        ShowPlainMessage(kNothingToSaveMessage);
        return;
    }
    // The base name starts as the picture's; the folder as the last one, else the save
    // dialog's, else the picture's.
    const QFileInfo picture(FPictureFileName);
    SaveAllDialog1.BaseName =
        FPictureFileName.isEmpty() ? QStringLiteral("banner") : picture.completeBaseName();
    if (SaveAllDialog1.Folder.isEmpty())
        SaveAllDialog1.Folder = SaveStartFolder(SavePictureDialog1.InitialDir(), FPictureFileName);
    SaveAllDialog1.Options = ExportOptions1.Options(SaveAllDialog1.Format);
    SaveAllDialog1.Count = FBanners.Count();
    if (!SaveAllDialog1.Execute(this))
        return;
    ExportOptions1.SetOptions(SaveAllDialog1.Options);
    MeasureSavedSize();
    const QString problem = SaveAllProblem(SaveAllDialog1.Folder, SaveAllDialog1.BaseName);
    if (!ShowErrorUnless(problem, problem.isEmpty()))
        return;

    // The store is copied as it is now: banners are views, so this costs no pixels, and
    // the store may change while the files are written.
    const quint64 revision = FBanners.Revision();
    TBatchSaver saver(std::vector<TBanner>(FBanners.begin(), FBanners.end()), SaveAllDialog1.Folder,
                      SaveAllDialog1.BaseName, SaveAllDialog1.ChosenOptions());
    // A batch that cannot fit is refused before anything is written.
    const QString noRoom = [&] {
        TBusyCursor busy; // a few banners are encoded for the estimate
        return saver.RoomProblem();
    }();
    if (!noRoom.isEmpty()) {
        ShowErrorUnless(
            noRoom +
                QStringLiteral("\r\n\r\n[%1]").arg(QDir::toNativeSeparators(SaveAllDialog1.Folder)),
            false);
        return;
    }
    const QStringList targets = saver.TargetPaths();
    const qsizetype total = targets.size();
    qsizetype existing = 0;
    for (const QString& target : targets)
        existing += QFileInfo::exists(target) ? 1 : 0;
    if (existing > 0 && ConfirmDeclined(kSaveAllReplaceQuestion.arg(existing).arg(
                                            QDir::toNativeSeparators(SaveAllDialog1.Folder)),
                                        false, true))
        return;

    FSavingAll = true;
    const std::optional<TBatchSaveResult> outcome = [&] {
        struct TReset {
            bool& flag;
            ~TReset() { flag = false; }
        } reset{FSavingAll};
        return RunWithProgress(saver, total, this);
    }();
    if (!outcome)
        return;
    const TBatchSaveResult& result = *outcome;

    const QString written = kSaveAllWritten.arg(result.written).arg(total);
    if (!result.failedFile.isEmpty()) {
        ShowErrorUnless(
            kSaveAllFailed.arg(QDir::toNativeSeparators(result.failedFile), result.error, written),
            false);
        return;
    }
    if (result.cancelled) {
        ShowPlainMessage(kSaveAllCancelled + written);
        return;
    }
    FSavedRevision = revision;
    FSavedCount = int(total);
    StatusLine1->showMessage(SaveAllDoneText(targets), TStatusLine::MessageTimeout);
}
