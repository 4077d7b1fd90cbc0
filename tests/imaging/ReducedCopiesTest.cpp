#include "imaging/ReducedCopies.h"

#include <gtest/gtest.h>

#include <QColorSpace>

namespace {

QImage Picture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 & 0xFF, y * 5 & 0xFF, (x + y) & 0xFF));
    return image;
}

TEST(ReducedCopies, LevelsHalveEachSideRoundingUp)
{
    struct Case {
        QSize picture;
        int level;
        QSize size;
    } const cases[] = {
        {{6000, 4000}, 1, {3000, 2000}},
        {{6000, 4000}, 4, {375, 250}},
        {{7, 5}, 1, {4, 3}},
        {{7, 5}, 2, {2, 2}},
        {{7, 5}, 4, {1, 1}},
        {{1, 1}, 3, {1, 1}},
        {{6000, 4000}, 0, {6000, 4000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TReducedCopies::LevelSize(c.picture, c.level), c.size)
            << c.picture.width() << " x " << c.picture.height() << " level " << c.level;
}

TEST(ReducedCopies, HalvingAveragesBlocksAndTheOddEdges)
{
    // 3 x 3: a full block, a column pair, a row pair and the lone corner. Sums chosen so
    // that the halves round up (2 / 4 = 0.5 -> 1, 3 / 2 = 1.5 -> 2).
    QImage image(3, 3, QImage::Format_RGB32);
    const QRgb pixels[3][3] = {
        {qRgb(0, 10, 200), qRgb(0, 20, 100), qRgb(1, 255, 0)},
        {qRgb(0, 30, 60), qRgb(2, 40, 40), qRgb(2, 0, 9)},
        {qRgb(9, 1, 1), qRgb(8, 2, 2), qRgb(77, 88, 99)},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, pixels[y][x]);
    image.setColorSpace(QColorSpace::DisplayP3);
    const QImage halved = HalvedImage(image);
    ASSERT_EQ(halved.size(), QSize(2, 2));
    EXPECT_EQ(halved.format(), QImage::Format_RGB32);
    EXPECT_EQ(halved.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    EXPECT_EQ(halved.pixel(0, 0), qRgb(1, 25, 100));
    EXPECT_EQ(halved.pixel(1, 0), qRgb(2, 128, 5));
    EXPECT_EQ(halved.pixel(0, 1), qRgb(9, 2, 2));
    EXPECT_EQ(halved.pixel(1, 1), qRgb(77, 88, 99));

    // Another format gives the same means.
    const QImage other = HalvedImage(image.convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(other.pixel(0, 0), qRgb(1, 25, 100));
    EXPECT_TRUE(HalvedImage(QImage()).isNull());
}

TEST(ReducedCopies, TransparentPixelsAddNoColour)
{
    // Opaque red beside fully transparent green, given straight (not premultiplied).
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 0));
    const QImage halved = HalvedImage(image);
    ASSERT_EQ(halved.size(), QSize(1, 1));
    EXPECT_EQ(halved.format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb mean = qUnpremultiply(halved.pixel(0, 0));
    EXPECT_EQ(qAlpha(mean), 128);
    EXPECT_EQ(qRed(mean), 255);
    EXPECT_EQ(qGreen(mean), 0);
}

TEST(ReducedCopies, LevelsAreMadeOnAskingAndStayWithinTheMemoryShare)
{
    const QImage picture = Picture(600, 400);
    TReducedCopies copies(picture);
    EXPECT_EQ(copies.LevelCount(), 4);
    EXPECT_EQ(copies.BytesHeld(), 0);
    EXPECT_EQ(copies.Level(0).constBits(), picture.constBits()); // shared, not copied

    // Asking for level 2 first makes level 1 on the way.
    const QImage second = copies.Level(2);
    EXPECT_EQ(second, HalvedImage(HalvedImage(picture)));
    EXPECT_EQ(copies.Level(1), HalvedImage(picture));
    EXPECT_EQ(copies.Level(9).size(), QSize(38, 25)); // limited to the last level
    const double share = double(copies.BytesHeld()) / picture.sizeInBytes();
    EXPECT_GT(share, 0.33);
    EXPECT_LE(share, TReducedCopies::kMemoryShare);

    struct Case {
        double zoom;
        int level;
    } const zooms[] = {{8, 0},    {1, 0},   {0.75, 0},     {0.5, 1}, {1.0 / 3, 1},
                       {0.25, 2}, {0.2, 2}, {1.0 / 16, 4}, {0.01, 4}};
    for (const Case& c : zooms)
        EXPECT_EQ(copies.LevelFor(c.zoom), c.level) << c.zoom;
}

TEST(ReducedCopies, PicturesThatDoNotHalveGetFewerLevels)
{
    struct Case {
        QSize picture;
        int levels;
    } const cases[] = {
        {{6000, 1}, 0}, // a line halves on one side only: its first level is half of it
        {{1, 1}, 0},
        {{7, 5}, 1}, // 4 x 3 = 34 % of 7 x 5; with 2 x 2 it would be 46 %
        {{2, 2}, 1}, // 1 x 1 is a quarter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << " x " << c.picture.height());
        const QImage picture = Picture(c.picture.width(), c.picture.height());
        TReducedCopies copies(picture);
        EXPECT_EQ(copies.LevelCount(), c.levels);
        EXPECT_EQ(copies.LevelFor(1.0 / 16), c.levels);
        EXPECT_EQ(copies.Level(4).size(), TReducedCopies::LevelSize(c.picture, c.levels));
        EXPECT_LE(copies.BytesHeld(), TReducedCopies::kMemoryShare * picture.sizeInBytes());
    }
    TReducedCopies none;
    EXPECT_TRUE(none.Level(2).isNull());
    EXPECT_EQ(none.LevelFor(0.1), 0);
}

TEST(ReducedCopies, AlphaPictureKeepsItsTransparencyAtEveryLevel)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 255, 0));
    picture.setPixel(4, 2, qRgba(255, 255, 255, 255));
    TReducedCopies copies(picture);
    ASSERT_EQ(copies.LevelCount(), 1);
    const QImage& level = copies.Level(1);
    ASSERT_EQ(level.size(), QSize(3, 2));
    EXPECT_EQ(level.pixel(0, 0), 0u); // transparent, and black when premultiplied
    EXPECT_EQ(level.pixel(2, 1), qRgba(255, 255, 255, 255)); // the lone corner as it is
}

} // namespace
