#pragma once

#include "core/EditHistory.h"

#include <QObject>
#include <vector>

class QWidget;
class TBannerStore;
class TFrameController;

// Undo and redo of the main window: the frame's moves and resizes, the banner size and
// the scaled mode, and the cuts and clears of the banner store, as steps of one history.
//
// A mouse drag of the frame (on the picture or in the overview) is one step, from press
// to release. Arrow-key nudges in a row are one step, and so are edits of the size boxes
// in a row (each keystroke changes the boxes); any other step, an undo or a redo ends
// such a run. Store steps keep the banners' views, never their pixels.
class TEditRecorder : public QObject {
    Q_OBJECT
public:
    TEditRecorder(TBannerStore& banners, TFrameController& frame, QObject* parent = nullptr);

    // Mouse presses and releases on these widgets (and their children) are frame drags.
    void WatchDragsOn(QWidget* widget);

    // What a command changes between the making and the end of the scope is one undo step
    // (nested scopes make one step; changes made by undo and redo make none). A store scope
    // that may clear keeps the banners' views, so that the clear can be undone.
    class TUndoScope {
    public:
        TUndoScope(const TUndoScope&) = delete;
        TUndoScope& operator=(const TUndoScope&) = delete;
        ~TUndoScope();

    private:
        friend class TEditRecorder;
        TUndoScope(TEditRecorder& recorder, TEditStep::TRun run);
        TUndoScope(TEditRecorder& recorder, bool mayClear);
        TEditRecorder& FRecorder;
        bool FStore;
        bool FOuter;
        TEditStep::TRun FRun = TEditStep::TRun::None;
        int FStartCount = 0;
        quint64 FStartRevision = 0;
        std::vector<TBanner> FKept;
    };
    [[nodiscard]] TUndoScope FrameScope(TEditStep::TRun run = TEditStep::TRun::None);
    [[nodiscard]] TUndoScope StoreScope(bool mayClear);

    void Undo();
    void Redo();
    const TEditHistory& History() const { return FHistory; }
    // A new picture: the frame steps go, the store steps stay (their banners keep their
    // picture).
    void ForgetFrameSteps();

signals:
    // The history gained or lost steps (what undo and redo can do changed).
    void Changed();
    // An undo or redo changed the store.
    void StoreRestored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RecordFrameStep(TEditStep::TRun run);
    void RecordStoreStep(TUndoScope& scope);
    void StepHistory(bool undo);
    void ApplyStep(const TEditStep& step, bool undo);
    void ApplyFrameState(const TFrameState& state);
    void DropStoreStepsIfChangedAround();
    void ClearAfterFailure();

    TBannerStore& FBanners;
    TFrameController& FFrame;
    TEditHistory FHistory;
    // The frame as the last step left it: where the next frame step starts.
    TFrameState FSettledFrame;
    // The store's revision as the history last saw it: a change made around the history
    // makes its store steps meaningless.
    quint64 FHistoryRevision = 0;
    int FFrameScopes = 0;
    int FStoreScopes = 0;
    bool FFrameDrag = false;
    bool FApplyingHistory = false;
};
