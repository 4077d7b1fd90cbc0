#pragma once

#include "core/Banner.h"

#include <QRect>
#include <QSize>
#include <cstddef>
#include <deque>
#include <vector>

class TBannerStore;

// Where the selection frame lies and what it cuts: the states a frame step goes between.
struct TFrameState {
    QRect Frame; // in picture pixels
    QSize BannerSize;
    bool Scaled = false;

    friend bool operator==(const TFrameState&, const TFrameState&) = default;
};

// A change at the end of the banner store: `Removed` taken off the end (a clear takes
// them all), then `Added` put on. The banners are views, so a change holds no pixels.
struct TStoreChange {
    std::vector<TBanner> Removed;
    std::vector<TBanner> Added;

    bool IsEmpty() const { return Removed.empty() && Added.empty(); }
};

// Takes the change back from a store that holds what it left, or makes it again on a
// store that holds what it found. Throws as TBannerStore::Append does, before any change.
void UndoStoreChange(TBannerStore& store, const TStoreChange& change);
void RedoStoreChange(TBannerStore& store, const TStoreChange& change);

// One undoable step: the frame moved or resized, or the store changed.
struct TEditStep {
    // Consecutive steps of the same run kind merge into one (see TEditHistory::Record).
    enum class TRun { None, Nudge, SizeBox };

    static TEditStep Frame(const TFrameState& before, const TFrameState& after,
                           TRun run = TRun::None);
    static TEditStep Store(TStoreChange change);

    bool IsStore() const { return !StoreChange.IsEmpty(); }

    TRun Run = TRun::None;
    TFrameState Before;
    TFrameState After;
    TStoreChange StoreChange;
};

// The steps done and undone, oldest first, at most a limit of them.
class TEditHistory {
public:
    static constexpr int kDefaultLimit = 100;

    // A limit below 1 keeps one step.
    explicit TEditHistory(int limit = kDefaultLimit);

    // Adds a step after the last one done: the steps undone are dropped (a new step ends
    // the redo branch) and the oldest goes beyond the limit. A step that changes nothing
    // is not added (false). A step of a run (nudges, size box edits) that starts where the
    // last step of the same run ended, with nothing recorded, undone or redone between,
    // becomes part of it; a run that comes back to where it started is dropped.
    bool Record(TEditStep step);

    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    int UndoCount() const { return int(FDone); }
    int RedoCount() const { return int(FSteps.size() - FDone); }

    // The step to take back (to make again), now counted as undone (done); nothing when
    // there is none. The step stays valid until the history next changes.
    const TEditStep* Undo();
    const TEditStep* Redo();

    void Clear();
    // Drops the frame steps and keeps the store steps in their order: the places of a
    // picture no longer shown mean nothing, while the store's banners keep their picture.
    void DropFrameSteps();
    // Drops the store steps and keeps the frame steps: for a store changed around the
    // history, which its store steps no longer fit.
    void DropStoreSteps();

private:
    void DropSteps(bool store);

    std::deque<TEditStep> FSteps;
    std::size_t FDone = 0;
    std::size_t FLimit;
    bool FRunOpen = false;
};
