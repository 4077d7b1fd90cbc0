// The stacked view of all banners.
#include "core/StackedView.h"
#include "core/BannerStore.h"
#include "tests/core/PixelHelpers.h"

#include <gtest/gtest.h>

namespace {

// A banner of `size` filled with one colour.
TBanner SolidBanner(QSize size, QRgb color)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return TBanner(picture, QRect(QPoint(0, 0), size));
}

const QRgb kRed = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);

class StackedView : public testing::Test {
protected:
    void SetUp() override
    {
        Store.Add(SolidBanner({600, 200}, kRed));
        Store.Add(SolidBanner({400, 100}, Green));
        Store.Add(SolidBanner({600, 150}, Blue));
    }

    // The three banners at Y 0, 220 and 340, left-aligned.
    static void ExpectBanners(const QImage& stack)
    {
        EXPECT_EQ(stack.pixel(0, 0), kRed);
        EXPECT_EQ(stack.pixel(599, 199), kRed);
        EXPECT_EQ(stack.pixel(0, 220), Green);
        EXPECT_EQ(stack.pixel(399, 319), Green);
        EXPECT_EQ(stack.pixel(0, 340), Blue);
        EXPECT_EQ(stack.pixel(599, 489), Blue);
    }

    // Gaps and the area right of the narrower banner.
    static constexpr QPoint Uncovered[] = {{0, 200}, {599, 219}, {400, 220}, {599, 339}, {0, 339}};

    TBannerStore Store;
};

TEST_F(StackedView, FirstBuildStacksWithWhiteGaps)
{
    EXPECT_EQ(StackedSize(Store), QSize(600, 490));
    const QImage stack = BuildStackedView(QImage(), Store);
    ASSERT_EQ(stack.size(), QSize(600, 490));
    ExpectBanners(stack);
    for (QPoint p : Uncovered)
        EXPECT_EQ(stack.pixel(p), kWhite) << p.x() << "," << p.y();
}

TEST_F(StackedView, GapsKeepThePreviousPictureAndGrownPartsAreWhite)
{
    for (QSize previousSize : {QSize(600, 490), QSize(500, 300), QSize(800, 600)}) {
        QImage previous(previousSize, QImage::Format_RGB32);
        previous.fill(kBlack);
        const QImage stack = BuildStackedView(previous, Store);
        ASSERT_EQ(stack.size(), QSize(600, 490));
        ExpectBanners(stack);
        for (QPoint p : Uncovered) {
            const QRgb expected = previous.rect().contains(p) ? kBlack : kWhite;
            EXPECT_EQ(stack.pixel(p), expected) << p.x() << "," << p.y();
        }
        EXPECT_EQ(previous.pixel(0, 0), kBlack) << "the previous picture must stay as it was";
    }
}

TEST_F(StackedView, RebuildGivesTheSamePicture)
{
    const QImage first = BuildStackedView(QImage(), Store);
    EXPECT_EQ(BuildStackedView(first, Store), first);
}

TEST_F(StackedView, BannersPartlyOutsideTheirPictureStackWhite)
{
    TBannerStore store;
    store.Add(TBanner(CoordinatePicture(10, 10), QRect(-2, 5, 6, 8)));
    const QImage stack = BuildStackedView(QImage(), store);
    ASSERT_EQ(stack.size(), QSize(6, 8));
    EXPECT_EQ(stack.pixel(0, 0), kWhite);
    EXPECT_EQ(stack.pixel(2, 0), PictureColorAt(0, 5));
    EXPECT_EQ(stack.pixel(5, 4), PictureColorAt(3, 9));
    EXPECT_EQ(stack.pixel(5, 5), kWhite);
}

TEST(StackedViewSize, SingleBannerAndEmptyStore)
{
    TBannerStore store;
    EXPECT_EQ(StackedSize(store), QSize(0, 0));
    EXPECT_TRUE(BuildStackedView(QImage(10, 10, QImage::Format_RGB32), store).isNull());

    store.Add(SolidBanner({600, 200}, kRed));
    EXPECT_EQ(StackedSize(store), QSize(600, 200));
    EXPECT_EQ(BuildStackedView(QImage(), store), store.At(0).ToImage());
}

} // namespace
