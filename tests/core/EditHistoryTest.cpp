// The undo history: the order of steps, runs that merge, the bound, the redo branch, and
// store changes taken back and made again on a real store.
#include "core/EditHistory.h"
#include "core/BannerStore.h"
#include "tests/core/PixelHelpers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using TRun = TEditStep::TRun;

TFrameState At(int x)
{
    return {QRect(x, 0, 10, 10), QSize(10, 10), false};
}

// A frame that only moves along x, driven by a script of space-separated words:
//   M<x> move there (a step of its own)   N<x> nudge there   B<x> size box edit there
//   X<x> moved there unrecorded          U undo             R redo
struct TScriptedFrame {
    explicit TScriptedFrame(int limit) : History(limit) {}

    void Run(const QString& script)
    {
        for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
            const int x = word.mid(1).toInt();
            switch (word.front().toLatin1()) {
            case 'M':
                Move(x, TRun::None);
                break;
            case 'N':
                Move(x, TRun::Nudge);
                break;
            case 'B':
                Move(x, TRun::SizeBox);
                break;
            case 'X':
                Place = x;
                break;
            case 'U':
                if (const TEditStep* step = History.Undo())
                    Place = step->Before.Frame.x();
                break;
            case 'R':
                if (const TEditStep* step = History.Redo())
                    Place = step->After.Frame.x();
                break;
            default:
                FAIL() << "bad word " << word.toStdString();
            }
        }
    }

    void Move(int x, TRun run)
    {
        History.Record(TEditStep::Frame(At(Place), At(x), run));
        Place = x;
    }

    // The places that undoing every step passes through, then what redoing them all
    // comes back to.
    std::vector<int> UndoAll()
    {
        std::vector<int> trail;
        while (const TEditStep* step = History.Undo())
            trail.push_back(Place = step->Before.Frame.x());
        return trail;
    }

    TEditHistory History;
    int Place = 0;
};

TEST(EditHistory, FrameStepsUndoRedoRunsAndBound)
{
    const struct {
        const char* name;
        int limit;
        const char* script;
        int place;
        int undos;
        int redos;
        std::vector<int> trail; // places passed when undoing all that is left
    } cases[] = {
        {"nothing to undo or redo", 100, "U R", 0, 0, 0, {}},
        {"a step that changes nothing", 100, "M0", 0, 0, 0, {}},
        {"one move undone", 100, "M5 U", 0, 0, 1, {}},
        {"undo then redo", 100, "M5 M7 U U R", 5, 1, 1, {0}},
        {"redo beyond the last", 100, "M5 U R R", 5, 1, 0, {0}},
        {"a new step drops the redo branch", 100, "M5 M7 U M9", 9, 2, 0, {5, 0}},
        {"nudges in a row are one step", 100, "N1 N2 N3", 3, 1, 0, {0}},
        {"a move ends the run", 100, "N1 M5 N6 N7", 7, 3, 0, {5, 1, 0}},
        {"an undo ends the run", 100, "N1 N2 U N1", 1, 1, 0, {0}},
        {"a redo ends the run", 100, "N1 N2 U R N3", 3, 2, 0, {2, 0}},
        {"an unrecorded move ends the run", 100, "N1 X5 N6", 6, 2, 0, {5, 0}},
        {"a run back where it began is gone", 100, "M4 N5 N4", 4, 1, 0, {0}},
        {"size box edits are a run of their own", 100, "N1 B2 B3 N4", 4, 3, 0, {3, 1, 0}},
        {"the oldest steps go beyond the limit", 3, "M1 M2 M3 M4 M5", 5, 3, 0, {4, 3, 2}},
        {"a limit below one keeps one step", 0, "M1 M2", 2, 1, 0, {1}},
        {"the bound counts undone steps too", 2, "M1 M2 U M3 M4", 4, 2, 0, {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedFrame frame(c.limit);
        frame.Run(QString::fromLatin1(c.script));
        EXPECT_EQ(frame.Place, c.place);
        EXPECT_EQ(frame.History.UndoCount(), c.undos);
        EXPECT_EQ(frame.History.RedoCount(), c.redos);
        EXPECT_EQ(frame.History.CanUndo(), c.undos > 0);
        EXPECT_EQ(frame.History.CanRedo(), c.redos > 0);
        EXPECT_EQ(frame.UndoAll(), c.trail);
    }
}

class StoreChanges : public ::testing::Test {
protected:
    TBanner BannerAt(int x) const { return TBanner(Picture, QRect(x, 0, 5, 5)); }

    std::vector<int> Places() const
    {
        std::vector<int> places;
        for (const TBanner& banner : Store)
            places.push_back(banner.Rect().x());
        return places;
    }

    // Records what `change` does to the store, as the window does around a command.
    void Do(TStoreChange change)
    {
        RedoStoreChange(Store, change);
        History.Record(TEditStep::Store(std::move(change)));
    }

    void Undo() { UndoStoreChange(Store, History.Undo()->StoreChange); }
    void Redo() { RedoStoreChange(Store, History.Redo()->StoreChange); }

    QImage Picture = CoordinatePicture(100, 10);
    TBannerStore Store;
    TEditHistory History;
};

TEST_F(StoreChanges, CutsAndClearsComeBackWithTheirBanners)
{
    Do({{}, {BannerAt(1)}});
    Do({{}, {BannerAt(2), BannerAt(3)}});
    Do({{BannerAt(1), BannerAt(2), BannerAt(3)}, {}}); // a clear
    Do({{}, {BannerAt(9)}});
    ASSERT_EQ(Places(), std::vector<int>({9}));

    const std::vector<std::vector<int>> undone = {{}, {1, 2, 3}, {1}, {}};
    for (const std::vector<int>& places : undone) {
        Undo();
        EXPECT_EQ(Places(), places);
    }
    const std::vector<std::vector<int>> redone = {{1}, {1, 2, 3}, {}, {9}};
    for (const std::vector<int>& places : redone) {
        Redo();
        EXPECT_EQ(Places(), places);
    }
    // The same views: the banners share the picture, nothing was copied.
    Undo();
    Undo();
    for (const TBanner& banner : Store)
        EXPECT_TRUE(banner.Source().cacheKey() == Picture.cacheKey());
}

TEST_F(StoreChanges, AClearThenCutsUndoneInOneStep)
{
    Do({{}, {BannerAt(1), BannerAt(2)}});
    Do({{BannerAt(1), BannerAt(2)}, {BannerAt(5), BannerAt(6), BannerAt(7)}});
    EXPECT_EQ(Places(), std::vector<int>({5, 6, 7}));
    Undo();
    EXPECT_EQ(Places(), std::vector<int>({1, 2}));
    Redo();
    EXPECT_EQ(Places(), std::vector<int>({5, 6, 7}));
}

TEST_F(StoreChanges, DroppingFrameStepsKeepsStoreStepsInOrder)
{
    History.Record(TEditStep::Frame(At(0), At(1)));
    Do({{}, {BannerAt(1)}});
    History.Record(TEditStep::Frame(At(1), At(2)));
    Do({{}, {BannerAt(2)}});
    History.Record(TEditStep::Frame(At(2), At(3)));
    Undo(); // the last frame step: a store undo on a frame step takes nothing back
    Undo();
    ASSERT_EQ(Places(), std::vector<int>({1}));
    ASSERT_EQ(History.UndoCount(), 3);

    History.DropFrameSteps();
    EXPECT_EQ(History.UndoCount(), 1);
    EXPECT_EQ(History.RedoCount(), 1);
    Redo();
    EXPECT_EQ(Places(), std::vector<int>({1, 2}));
    Undo();
    Undo();
    EXPECT_EQ(Places(), std::vector<int>());
    EXPECT_FALSE(History.CanUndo());
}

} // namespace
