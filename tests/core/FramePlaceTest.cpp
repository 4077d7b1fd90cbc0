#include "core/FramePlace.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct FrameCase {
    const char* name;
    QPoint scroll;
    QPoint frame; // on the visible area
    QSize size;
    QRect expected;
};

constexpr int kLimit = kCoordinateLimit;

const FrameCase kFrameCases[] = {
    {"on the visible area", {200, 100}, {30, 20}, {105, 105}, {230, 120, 105, 105}},
    {"not scrolled", {0, 0}, {7, 9}, {1, 2}, {7, 9, 1, 2}},
    {"left of and above the visible area", {50, 0}, {-80, -5}, {10, 10}, {-30, -5, 10, 10}},
    {"sides of 0 or less count as 0", {10, 10}, {1, 1}, {0, -5}, {11, 11, 0, 0}},
    {"just inside the limit", {999'999'000, 0}, {999, 1000}, {20, 20}, {999'999'999, 1000, 20, 20}},
    {"huge scroll", {INT_MAX, INT_MAX}, {INT_MAX, 5}, {100, 100}, {kLimit, kLimit, 100, 100}},
    {"far left and above", {0, 3}, {INT_MIN, INT_MIN}, {4, 4}, {-kLimit, -kLimit, 4, 4}},
    {"a side past INT_MAX ends at it",
     {999'999'990, 0},
     {10, -kLimit},
     {INT_MAX, INT_MAX},
     {kLimit, -kLimit, INT_MAX - kLimit + 1, INT_MAX}},
};

TEST(FramePlace, FrameInPictureIsTheScrolledPlaceKeptInRange)
{
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        const QRect r = FrameInPicture(c.scroll, c.frame, c.size);
        EXPECT_EQ(r.topLeft(), c.expected.topLeft());
        EXPECT_EQ(r.size(), c.expected.size());
        // The far edges are exact, so mapping or intersecting the rectangle overflows nothing.
        EXPECT_EQ(qint64(r.right()), qint64(r.x()) + c.expected.width() - 1);
        EXPECT_EQ(qint64(r.bottom()), qint64(r.y()) + c.expected.height() - 1);
    }
}

} // namespace
