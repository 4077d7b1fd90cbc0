// The main window's undo and redo: the frame's moves and resizes, the banner size, the
// scaled mode, and the cuts and clears of the banner store, as steps of one history.
//
// A mouse drag of the frame (on the picture or in the overview) is one step, from press
// to release. Arrow-key nudges in a row are one step, and so are edits of the size boxes
// in a row (each keystroke changes the boxes); any other step, an undo or a redo ends
// such a run. Store steps keep the banners' views, never their pixels.
#include "gui/mainwindow/Form1.h"

#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/support/Commands.h"
#include "gui/support/ErrorDisplay.h"
#include "gui/views/ImageView.h"
#include "gui/windows/Form3.h"
#include "gui/windows/OverviewForm.h"

#include <QAction>
#include <QEvent>
#include <QScopeGuard>
#include <algorithm>
#include <utility>

void TForm1::ConnectHistory()
{
    UndoCommand = AddCommand(this, tr("元に戻す"), [this] { Undo(); }, {Qt::CTRL | Qt::Key_Z});
    RedoCommand = AddCommand(this, tr("やり直す"), [this] { Redo(); },
                             {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    // A cut shows the display window, which may take the keyboard: the keys work there too.
    FDisplay.addAction(UndoCommand);
    FDisplay.addAction(RedoCommand);
    // Typing in a size box: the frame follows (SpinEdit2Change, connected before) and the
    // change is a step. Changes the window makes itself set FSyncing and are steps of the
    // command or drag that makes them.
    for (TSpinEdit* edit : {SpinEdit1, SpinEdit2})
        connect(edit, &TSpinEdit::OnChange, this, GuardedSlot([this] {
                    if (!FSyncing && FFrameScopes == 0 && !FFrameDrag)
                        RecordFrameStep(TEditStep::TRun::SizeBox);
                }));
    FSettledFrame = CurrentFrameState();
    FHistoryRevision = FBanners.Revision();
    UpdateHistoryCommands();
}

void TForm1::WatchFrameDrags(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return;
    const bool onFrame =
        watched == TrackBox1 || (watched->isWidgetType() && FOverview &&
                                 static_cast<QWidget*>(watched)->window() == FOverview);
    if (!onFrame)
        return;
    Guarded([&] {
        if (type == QEvent::MouseButtonPress) {
            // The drag starts from the frame as it is, whatever moved it unrecorded.
            if (!FFrameDrag && FFrameScopes == 0 && !FApplyingHistory)
                FSettledFrame = CurrentFrameState();
            FFrameDrag = true;
        } else if (FFrameDrag) {
            FFrameDrag = false;
            RecordFrameStep(TEditStep::TRun::None);
        }
    });
}

TFrameState TForm1::CurrentFrameState() const
{
    return {FrameRect(), BannerSize(), ScaledFrame()};
}

void TForm1::RecordFrameStep(TEditStep::TRun run)
{
    if (FApplyingHistory)
        return;
    const TFrameState now = CurrentFrameState();
    const TFrameState before = std::exchange(FSettledFrame, now);
    if (FHistory.Record(TEditStep::Frame(before, now, run)))
        UpdateHistoryCommands();
}

TForm1::TUndoScope TForm1::FrameUndoScope(TEditStep::TRun run)
{
    return TUndoScope(*this, run);
}

TForm1::TUndoScope TForm1::StoreUndoScope(bool mayClear)
{
    return TUndoScope(*this, mayClear);
}

TForm1::TUndoScope::TUndoScope(TForm1& form, TEditStep::TRun run)
    : FForm(form), FStore(false),
      FOuter(form.FFrameScopes++ == 0 && !form.FApplyingHistory && !form.FFrameDrag), FRun(run)
{
    // The step starts from the frame as it is, whatever moved it unrecorded.
    if (FOuter)
        form.FSettledFrame = form.CurrentFrameState();
}

TForm1::TUndoScope::TUndoScope(TForm1& form, bool mayClear)
    : FForm(form), FStore(true), FOuter(form.FStoreScopes++ == 0 && !form.FApplyingHistory)
{
    if (!FOuter)
        return;
    const TBannerStore& store = form.FBanners;
    // A change made around the history leaves its store steps nothing to undo onto.
    if (store.Revision() != form.FHistoryRevision) {
        form.FHistory.DropStoreSteps();
        form.FHistoryRevision = store.Revision();
    }
    FStartCount = store.Count();
    FStartRevision = store.Revision();
    if (mayClear)
        FKept.assign(store.begin(), store.end());
}

TForm1::TUndoScope::~TUndoScope()
{
    --(FStore ? FForm.FStoreScopes : FForm.FFrameScopes);
    if (!FOuter)
        return;
    try {
        if (FStore)
            FForm.RecordStoreStep(*this);
        else
            FForm.RecordFrameStep(FRun);
    } catch (...) {
        // A step that cannot be kept leaves a history that cannot be trusted.
        FForm.FHistory.Clear();
        FForm.FHistoryRevision = FForm.FBanners.Revision();
        FForm.UpdateHistoryCommands();
    }
}

void TForm1::RecordStoreStep(TUndoScope& scope)
{
    if (FBanners.Revision() == scope.FStartRevision)
        return;
    FHistoryRevision = FBanners.Revision();
    // The banners below `kept` stayed; above it, the clear or removal took the ones the
    // scope kept, and the rest were added.
    const int kept = std::min(scope.FStartCount, FBanners.KeptSince(scope.FStartRevision));
    TStoreChange change;
    if (kept < scope.FStartCount) {
        if (int(scope.FKept.size()) != scope.FStartCount) {
            FHistory.DropStoreSteps();
            UpdateHistoryCommands();
            return;
        }
        change.Removed.assign(scope.FKept.begin() + kept, scope.FKept.end());
    }
    change.Added.assign(FBanners.begin() + kept, FBanners.end());
    FHistory.Record(TEditStep::Store(std::move(change)));
    UpdateHistoryCommands();
}

void TForm1::Undo()
{
    StepHistory(true);
}

void TForm1::Redo()
{
    StepHistory(false);
}

void TForm1::StepHistory(bool undo)
{
    if (FBanners.Revision() != FHistoryRevision) {
        FHistory.DropStoreSteps();
        FHistoryRevision = FBanners.Revision();
    }
    const auto update = qScopeGuard([this] { UpdateHistoryCommands(); });
    const TEditStep* step = undo ? FHistory.Undo() : FHistory.Redo();
    if (!step)
        return;
    try {
        ApplyStep(*step, undo);
    } catch (...) {
        FHistory.Clear();
        FHistoryRevision = FBanners.Revision();
        FSettledFrame = CurrentFrameState();
        throw;
    }
}

void TForm1::ApplyStep(const TEditStep& step, bool undo)
{
    if (!step.IsStore()) {
        ApplyFrameState(undo ? step.Before : step.After);
        return;
    }
    if (undo)
        UndoStoreChange(FBanners, step.StoreChange);
    else
        RedoStoreChange(FBanners, step.StoreChange);
    FHistoryRevision = FBanners.Revision();
    ShowStoreAfterHistory();
}

void TForm1::ApplyFrameState(const TFrameState& state)
{
    {
        FApplyingHistory = true;
        const auto applied = qScopeGuard([this] { FApplyingHistory = false; });
        if (ScaledFrame() != state.Scaled)
            SetScaledFrame(state.Scaled);
        SetBannerSize(state.BannerSize.width(), state.BannerSize.height());
        SetFrameRect(state.Frame);
        KeepFrameInSight();
    }
    FSettledFrame = CurrentFrameState();
}

void TForm1::ShowStoreAfterHistory()
{
    // As after a cut or a clear: the last stored banner shows, or the empty store hides
    // the display window.
    UpdateBannerNavigation();
    if (FBanners.IsEmpty()) {
        FDisplay.Image1->SetPicture({});
        FDisplay.hide();
    } else {
        ShowBanner(FBanners.Count() - 1);
    }
}

void TForm1::UpdateHistoryCommands()
{
    UndoCommand->setEnabled(FHistory.CanUndo());
    RedoCommand->setEnabled(FHistory.CanRedo());
}

void TForm1::ForgetFrameSteps()
{
    FHistory.DropFrameSteps();
    FSettledFrame = CurrentFrameState();
    UpdateHistoryCommands();
}
