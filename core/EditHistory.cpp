#include "core/EditHistory.h"

#include "core/BannerStore.h"

#include <algorithm>
#include <utility>

void UndoStoreChange(TBannerStore& store, const TStoreChange& change)
{
    store.Reserve(qint64(change.Removed.size()) - qint64(change.Added.size()));
    store.RemoveLast(int(change.Added.size()));
    store.Append(change.Removed);
}

void RedoStoreChange(TBannerStore& store, const TStoreChange& change)
{
    store.Reserve(qint64(change.Added.size()) - qint64(change.Removed.size()));
    store.RemoveLast(int(change.Removed.size()));
    store.Append(change.Added);
}

TEditStep TEditStep::Frame(const TFrameState& before, const TFrameState& after, TRun run)
{
    TEditStep step;
    step.Run = run;
    step.Before = before;
    step.After = after;
    return step;
}

TEditStep TEditStep::Store(TStoreChange change)
{
    TEditStep step;
    step.StoreChange = std::move(change);
    return step;
}

TEditHistory::TEditHistory(int limit) : FLimit(std::size_t(std::max(limit, 1))) {}

bool TEditHistory::Record(TEditStep step)
{
    const bool isStore = step.IsStore();
    if (!isStore && step.Before == step.After)
        return false;
    const bool continuesRun = FRunOpen && !isStore && step.Run != TEditStep::TRun::None &&
                              !CanRedo() && !FSteps.empty() && FSteps.back().Run == step.Run &&
                              FSteps.back().After == step.Before;
    if (continuesRun) {
        TEditStep& last = FSteps.back();
        last.After = step.After;
        if (last.Before == last.After) {
            FSteps.pop_back();
            FDone = FSteps.size();
            FRunOpen = false;
        }
        return true;
    }
    FSteps.erase(FSteps.begin() + std::ptrdiff_t(FDone), FSteps.end());
    FRunOpen = !isStore && step.Run != TEditStep::TRun::None;
    FSteps.push_back(std::move(step));
    if (FSteps.size() > FLimit)
        FSteps.pop_front();
    FDone = FSteps.size();
    return true;
}

const TEditStep* TEditHistory::Undo()
{
    FRunOpen = false;
    if (!CanUndo())
        return nullptr;
    return &FSteps[--FDone];
}

const TEditStep* TEditHistory::Redo()
{
    FRunOpen = false;
    if (!CanRedo())
        return nullptr;
    return &FSteps[FDone++];
}

void TEditHistory::Clear()
{
    FSteps.clear();
    FDone = 0;
    FRunOpen = false;
}

void TEditHistory::DropFrameSteps()
{
    DropSteps(false);
}

void TEditHistory::DropStoreSteps()
{
    DropSteps(true);
}

void TEditHistory::DropSteps(bool store)
{
    const auto dropped = [store](const TEditStep& step) { return step.IsStore() == store; };
    FDone -=
        std::size_t(std::count_if(FSteps.begin(), FSteps.begin() + std::ptrdiff_t(FDone), dropped));
    std::erase_if(FSteps, dropped);
    FRunOpen = false;
}
