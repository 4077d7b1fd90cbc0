// Table tests of the selection frame's window-free geometry.
#include "controls/TrackGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>

using namespace TrackGeometry;

namespace TrackGeometry {
void PrintTo(const Bounds& b, std::ostream* os)
{
    *os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}
} // namespace TrackGeometry

namespace {

struct ZoneCase {
    const char* name;
    int width;
    int height;
    QPoint point;
    int zone;
};

// A 200 x 100 frame has its middle handles at x = 97 and y = 47.
const ZoneCase kZoneCases[] = {
    {"top-left corner pixel", 200, 100, {0, 0}, 0},
    {"top-left far edge inclusive", 200, 100, {5, 5}, 0},
    {"just past top-left", 200, 100, {6, 6}, kNoZone},
    {"top-middle start", 200, 100, {97, 0}, 1},
    {"top-middle far edge", 200, 100, {102, 5}, 1},
    {"past top-middle", 200, 100, {103, 0}, kNoZone},
    {"top-right", 200, 100, {195, 0}, 2},
    {"top-right reaches x = W", 200, 100, {200, 5}, 2},
    {"beyond x = W", 200, 100, {201, 0}, kNoZone},
    {"right-middle", 200, 100, {195, 47}, 3},
    {"right-middle far edge", 200, 100, {200, 52}, 3},
    {"below right-middle", 200, 100, {200, 53}, kNoZone},
    {"bottom-right reaches (W, H)", 200, 100, {200, 100}, 4},
    {"bottom-middle", 200, 100, {97, 95}, 5},
    {"bottom-left", 200, 100, {0, 100}, 6},
    {"left-middle", 200, 100, {5, 47}, 7},
    {"left of the frame", 200, 100, {-1, 0}, kNoZone},
    {"frame body", 200, 100, {100, 50}, kNoZone},
    {"10 wide: zones 0, 1 and 2 overlap, 2 wins", 10, 100, {5, 0}, 2},
    {"10 x 10: all eight overlap, 7 wins", 10, 10, {5, 5}, 7},
    {"10 x 10: bottom row, 6 wins", 10, 10, {0, 10}, 6},
};

TEST(TrackGeometryZones, HighestZoneContainingThePointWins)
{
    for (const ZoneCase& c : kZoneCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoneAt(c.width, c.height, c.point), c.zone);
    }
}

TEST(TrackGeometryZones, MiddleHandleTruncatesTowardZero)
{
    EXPECT_EQ(HandleStart(Place::Middle, 200), 97);
    EXPECT_EQ(HandleStart(Place::Middle, 8), 1);
    EXPECT_EQ(HandleStart(Place::Middle, 2), -1); // -1.5 truncates to -1, not -2
    EXPECT_EQ(HandleStart(Place::Middle, 0), -2); // -2.5 truncates to -2
    EXPECT_EQ(HandleStart(Place::End, INT_MIN), static_cast<long long>(INT_MIN) - 5);
    EXPECT_EQ(HandleSquare(4, 200, 100), QRect(195, 95, 5, 5));
    EXPECT_EQ(HandleSquare(kNoZone, 200, 100), QRect());
}

TEST(TrackGeometryZones, ExtremeSizesDoNotOverflow)
{
    EXPECT_EQ(ZoneAt(INT_MIN, INT_MIN, {0, 0}), 0);
    EXPECT_EQ(ZoneAt(INT_MAX, INT_MAX, {INT_MAX, INT_MAX}), 4);
    EXPECT_EQ(ZoneAt(INT_MAX, 100, {INT_MIN, 50}), kNoZone);
}

TEST(TrackGeometryMove, KeepsThePressedPointUnderThePointer)
{
    const Bounds frame{10, 10, 200, 100};
    EXPECT_EQ(MoveStep(frame, {70, 35}, {50, 40}), (Bounds{30, 5, 200, 100}));
    EXPECT_EQ(MoveStep(frame, {50, 40}, {50, 40}), frame);
    // Nothing pulls the frame back into its parent.
    EXPECT_EQ(MoveStep(frame, {-100, -50}, {50, 40}), (Bounds{-140, -80, 200, 100}));
    EXPECT_EQ(MoveStep({INT_MAX - 1, 0, 5, 5}, {10, 0}, {0, 0}), (Bounds{INT_MAX, 0, 5, 5}));
}

struct ResizeCase {
    const char* name;
    int zone;
    Bounds start;
    QPoint pointer;
    std::optional<Bounds> result;
};

const Bounds kF{10, 20, 200, 100};

const ResizeCase kResizeCases[] = {
    {"right-middle to 150 keeps Left", 3, kF, {150, 50}, Bounds{10, 20, 150, 100}},
    {"right-middle at X = -20 rejected", 3, kF, {-20, 50}, std::nullopt},
    {"right-middle at X = 0 rejected", 3, kF, {0, 50}, std::nullopt},
    {"right-middle at X = 1 gives width 1", 3, kF, {1, 50}, Bounds{10, 20, 1, 100}},
    {"left-middle to 30", 7, kF, {30, 50}, Bounds{40, 20, 170, 100}},
    {"left-middle at X = 220 rejected", 7, kF, {220, 50}, std::nullopt},
    {"left-middle at X = W rejected", 7, kF, {200, 50}, std::nullopt},
    {"left-middle at X = W - 1 gives width 1", 7, kF, {199, 50}, Bounds{209, 20, 1, 100}},
    {"left-middle grows leftwards", 7, kF, {-30, 50}, Bounds{-20, 20, 230, 100}},
    {"top-left", 0, kF, {10, 5}, Bounds{20, 25, 190, 95}},
    {"top-left with Y = H rejected as a whole", 0, kF, {10, 100}, std::nullopt},
    {"top-middle ignores X", 1, kF, {999, 30}, Bounds{10, 50, 200, 70}},
    {"top-middle grows upwards", 1, kF, {5, -10}, Bounds{10, 10, 200, 110}},
    {"top-right", 2, kF, {50, -10}, Bounds{10, 10, 50, 110}},
    {"top-right with X = 0 rejected", 2, kF, {0, 10}, std::nullopt},
    {"bottom-right", 4, kF, {300, 250}, Bounds{10, 20, 300, 250}},
    {"bottom-right with Y = 0 rejected", 4, kF, {300, 0}, std::nullopt},
    {"bottom-middle ignores X", 5, kF, {-50, 40}, Bounds{10, 20, 200, 40}},
    {"bottom-left", 6, kF, {-30, 60}, Bounds{-20, 20, 230, 60}},
    {"bottom-left with X = W rejected", 6, kF, {200, 60}, std::nullopt},
    {"no zone changes nothing", kNoZone, kF, {50, 50}, std::nullopt},
    {"right-middle revives a negative width", 3, {0, 0, -3, 100}, {5, 50}, Bounds{0, 0, 5, 100}},
    {"top-middle keeps a negative width", 1, {0, 0, -3, 100}, {0, 10}, Bounds{0, 10, -3, 90}},
    {"width past the int range rejected", 7, {0, 0, INT_MAX, 10}, {-1, 5}, std::nullopt},
};

TEST(TrackGeometryResize, DraggedEdgeFollowsThePointerWithinTheGuards)
{
    for (const ResizeCase& c : kResizeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResizeStep(c.zone, c.start, c.pointer), c.result);
    }
}

} // namespace
