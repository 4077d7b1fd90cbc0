#include "gui/mainwindow/EditRecorder.h"

#include "core/BannerStore.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/support/ErrorDisplay.h"

#include <QEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <utility>

TEditRecorder::TEditRecorder(TBannerStore& banners, TFrameController& frame, QObject* parent)
    : QObject(parent), FBanners(banners), FFrame(frame)
{
    // Typing in a size box is a step; changes the window makes itself are steps of the
    // command or drag that makes them.
    connect(&FFrame, &TFrameController::BannerSizeTyped, this, [this] {
        if (FFrameScopes == 0 && !FFrameDrag)
            RecordFrameStep(TEditStep::TRun::SizeBox);
    });
    FSettledFrame = FFrame.Model().State();
    FHistoryRevision = FBanners.Revision();
}

void TEditRecorder::WatchDragsOn(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TEditRecorder::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    Guarded([&] {
        if (type == QEvent::MouseButtonPress) {
            // The drag starts from the frame as it is, whatever moved it unrecorded.
            if (!FFrameDrag && FFrameScopes == 0 && !FApplyingHistory)
                FSettledFrame = FFrame.Model().State();
            FFrameDrag = true;
        } else if (FFrameDrag) {
            FFrameDrag = false;
            RecordFrameStep(TEditStep::TRun::None);
        }
    });
    return QObject::eventFilter(watched, event);
}

void TEditRecorder::RecordFrameStep(TEditStep::TRun run)
{
    if (FApplyingHistory)
        return;
    const TFrameState now = FFrame.Model().State();
    const TFrameState before = std::exchange(FSettledFrame, now);
    if (FHistory.Record(TEditStep::Frame(before, now, run)))
        emit Changed();
}

TEditRecorder::TUndoScope TEditRecorder::FrameScope(TEditStep::TRun run)
{
    return TUndoScope(*this, run);
}

TEditRecorder::TUndoScope TEditRecorder::StoreScope(bool mayClear)
{
    return TUndoScope(*this, mayClear);
}

TEditRecorder::TUndoScope::TUndoScope(TEditRecorder& recorder, TEditStep::TRun run)
    : FRecorder(recorder), FStore(false),
      FOuter(recorder.FFrameScopes++ == 0 && !recorder.FApplyingHistory && !recorder.FFrameDrag),
      FRun(run)
{
    // The step starts from the frame as it is, whatever moved it unrecorded.
    if (FOuter)
        recorder.FSettledFrame = recorder.FFrame.Model().State();
}

TEditRecorder::TUndoScope::TUndoScope(TEditRecorder& recorder, bool mayClear)
    : FRecorder(recorder), FStore(true),
      FOuter(recorder.FStoreScopes++ == 0 && !recorder.FApplyingHistory)
{
    if (!FOuter)
        return;
    recorder.DropStoreStepsIfChangedAround();
    const TBannerStore& store = recorder.FBanners;
    FStartCount = store.Count();
    FStartRevision = store.Revision();
    if (mayClear)
        FKept.assign(store.begin(), store.end());
}

TEditRecorder::TUndoScope::~TUndoScope()
{
    --(FStore ? FRecorder.FStoreScopes : FRecorder.FFrameScopes);
    if (!FOuter)
        return;
    try {
        if (FStore)
            FRecorder.RecordStoreStep(*this);
        else
            FRecorder.RecordFrameStep(FRun);
    } catch (...) {
        // A step that cannot be kept leaves a history that cannot be trusted.
        FRecorder.ClearAfterFailure();
    }
}

void TEditRecorder::DropStoreStepsIfChangedAround()
{
    // A change made around the history leaves its store steps nothing to undo onto.
    if (FBanners.Revision() != FHistoryRevision) {
        FHistory.DropStoreSteps();
        FHistoryRevision = FBanners.Revision();
    }
}

void TEditRecorder::ClearAfterFailure()
{
    FHistory.Clear();
    FHistoryRevision = FBanners.Revision();
    FSettledFrame = FFrame.Model().State();
    emit Changed();
}

void TEditRecorder::RecordStoreStep(TUndoScope& scope)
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
            emit Changed();
            return;
        }
        change.Removed.assign(scope.FKept.begin() + kept, scope.FKept.end());
    }
    change.Added.assign(FBanners.begin() + kept, FBanners.end());
    FHistory.Record(TEditStep::Store(std::move(change)));
    emit Changed();
}

void TEditRecorder::Undo()
{
    StepHistory(true);
}

void TEditRecorder::Redo()
{
    StepHistory(false);
}

void TEditRecorder::StepHistory(bool undo)
{
    DropStoreStepsIfChangedAround();
    const auto changed = qScopeGuard([this] { emit Changed(); });
    const TEditStep* step = undo ? FHistory.Undo() : FHistory.Redo();
    if (!step)
        return;
    try {
        ApplyStep(*step, undo);
    } catch (...) {
        FHistory.Clear();
        FHistoryRevision = FBanners.Revision();
        FSettledFrame = FFrame.Model().State();
        throw;
    }
}

void TEditRecorder::ApplyStep(const TEditStep& step, bool undo)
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
    emit StoreRestored();
}

void TEditRecorder::ApplyFrameState(const TFrameState& state)
{
    {
        const QScopedValueRollback applying(FApplyingHistory, true);
        FFrame.SetState(state);
        FFrame.KeepFrameInSight();
    }
    FSettledFrame = FFrame.Model().State();
}

void TEditRecorder::ForgetFrameSteps()
{
    FHistory.DropFrameSteps();
    FSettledFrame = FFrame.Model().State();
    emit Changed();
}

#include "moc_EditRecorder.cpp"
