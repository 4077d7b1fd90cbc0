#include "core/ScaledRegion.h"

#include <gtest/gtest.h>

namespace {

const QSize kRegionBanner(600, 200);
const QSize kRegionPicture(2400, 1000);

struct ScaledRegionCase {
    const char* name;
    QRect before;
    QRect dragged;
    QRect expected;
};

const ScaledRegionCase kScaledRegionCases[] = {
    {"right edge out", {100, 50, 600, 200}, {100, 50, 900, 200}, {100, 50, 900, 300}},
    {"bottom-right corner: the width leads",
     {100, 50, 600, 200},
     {100, 50, 750, 900},
     {100, 50, 750, 250}},
    {"left edge out keeps the right edge",
     {100, 50, 600, 200},
     {40, 50, 660, 200},
     {40, 50, 660, 220}},
    {"top-left corner keeps the bottom-right corner",
     {100, 50, 600, 200},
     {0, 0, 700, 250},
     {0, 17, 700, 233}},
    {"bottom edge sets the height", {100, 50, 600, 200}, {100, 50, 600, 300}, {100, 50, 900, 300}},
    {"top edge keeps the bottom", {100, 250, 600, 200}, {100, 150, 600, 300}, {100, 150, 900, 300}},
    {"smaller, down to an eighth of the banner",
     {100, 50, 600, 200},
     {100, 50, 20, 200},
     {100, 50, 75, 25}},
    {"at most the largest region the picture holds",
     {0, 0, 600, 200},
     {0, 0, 5000, 200},
     {0, 0, 2400, 800}},
};

TEST(ScaledRegion, HandleDragsKeepTheBannersAspectWithinTheLimits)
{
    for (const ScaledRegionCase& c : kScaledRegionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AspectRegion(c.before, c.dragged, kRegionBanner, kRegionPicture), c.expected);
    }
}

TEST(ScaledRegion, LimitsFollowTheBannerAndThePicture)
{
    EXPECT_EQ(RegionForWidth(1500, kRegionBanner, kRegionPicture), QSize(1500, 500));
    // A tall picture limits by its width, a wide one by its height.
    EXPECT_EQ(RegionForWidth(9000, kRegionBanner, QSize(1000, 5000)), QSize(1000, 333));
    EXPECT_EQ(RegionForWidth(9000, kRegionBanner, QSize(9000, 300)), QSize(900, 300));
    // A picture smaller than the banner still allows the banner size; none allows no more.
    EXPECT_EQ(RegionForWidth(9000, kRegionBanner, QSize(100, 100)), kRegionBanner);
    EXPECT_EQ(RegionForWidth(9000, kRegionBanner, QSize()), kRegionBanner);
    EXPECT_EQ(RegionForWidth(1, QSize(5, 2000), kRegionPicture), QSize(1, 400));
    // A banner without an aspect gives its own size back.
    EXPECT_FALSE(HasAspect(QSize(0, 200)));
    EXPECT_EQ(RegionForWidth(500, QSize(0, 200), kRegionPicture), QSize(0, 200));
    EXPECT_EQ(AspectRegion({1, 2, 3, 4}, {1, 2, 9, 9}, QSize(600, -1), kRegionPicture),
              QRect(1, 2, 600, -1));
}

} // namespace
