// The Lanczos-3 resampler against a plain double-precision one, its edges, its threads and
// the inputs it refuses.
#include "tests/imaging/LanczosReference.h"

#include "imaging/Resample.h"

#include <QColor>

#include <gtest/gtest.h>

#include <climits>

namespace {

namespace ref = lanczos_reference;

TEST(ResampledRegion, MatchesTheDoubleReference)
{
    const QImage zone = ref::ZonePlate(2400, 800);
    const QImage photo = ref::NoisyPhoto(1200, 400);
    const QImage small = ref::NoisyPhoto(100, 50);
    const struct {
        const char* name;
        const QImage& picture;
        QRect region;
        QSize target;
    } cases[] = {
        {"zone plate 2400x800 to 1500x500", zone, zone.rect(), {1500, 500}},
        {"zone plate 1200x400 to 120x40", zone, {600, 200, 1200, 400}, {120, 40}},
        {"photo 1200x400 to 120x40", photo, photo.rect(), {120, 40}},
        {"photo 1200x400 to 750x250", photo, photo.rect(), {750, 250}},
        {"photo, odd ratios on each axis", photo, {13, 7, 701, 333}, {250, 111}},
        {"enlarging 100x50 to 300x150", small, small.rect(), {300, 150}},
        {"zone plate enlarged", zone, {1150, 380, 100, 50}, {300, 150}},
        {"reduced one way, enlarged the other", photo, {0, 0, 400, 40}, {100, 120}},
        {"region past the picture's corner", photo, {1100, 300, 200, 200}, {80, 80}},
        {"region narrower than the kernel", small, {0, 0, 3, 2}, {40, 30}},
        {"reduced to a few pixels", photo, photo.rect(), {7, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage ours = ResampledRegion(c.picture, c.region, c.target, 2);
        ASSERT_EQ(ours.size(), c.target);
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        const ref::TDifference d =
            ref::Difference(ours, ref::Resampled(c.picture, c.region, c.target));
        EXPECT_LE(d.FMean, 0.5);
        EXPECT_LE(d.FMax, 2);
    }
}

TEST(ResampledRegion, OneToOneGivesThePixels)
{
    const QImage photo = ref::NoisyPhoto(300, 200);
    for (const QRect region : {photo.rect(), QRect(17, 9, 151, 97)}) {
        SCOPED_TRACE(region.width());
        EXPECT_EQ(ResampledRegion(photo, region, region.size()), photo.copy(region));
    }
}

TEST(ResampledRegion, SamePixelsForAnyThreadCount)
{
    const QImage photo = ref::NoisyPhoto(1200, 400);
    for (const QSize target : {QSize(150, 50), QSize(1500, 537), QSize(7, 3)}) {
        SCOPED_TRACE(target.width());
        const QImage one = ResampledRegion(photo, {-30, 10, 1000, 390}, target, 1);
        for (const int threads : {2, 3, 4, 0})
            EXPECT_EQ(ResampledRegion(photo, {-30, 10, 1000, 390}, target, threads), one)
                << threads << " threads";
    }
}

// A flat colour stays exactly flat at any ratio, which it does only when every output
// pixel's weights sum to 1, the edges' included.
TEST(ResampledRegion, FlatColourStaysFlat)
{
    QImage flat(640, 360, QImage::Format_RGB32);
    flat.fill(qRgb(17, 130, 250));
    for (const QSize target :
         {QSize(640, 360), QSize(99, 37), QSize(1, 1), QSize(2000, 1001), QSize(64, 500)}) {
        SCOPED_TRACE(target.width());
        QImage expected(target, QImage::Format_RGB32);
        expected.fill(qRgb(17, 130, 250));
        EXPECT_EQ(ResampledRegion(flat, flat.rect(), target), expected);
    }
}

TEST(ResampledRegion, OutsideThePictureIsWhite)
{
    QImage black(100, 100, QImage::Format_RGB32);
    black.fill(Qt::black);
    // Wholly outside: white throughout.
    QImage white(40, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(ResampledRegion(black, {500, -300, 80, 40}, {40, 20}), white);
    EXPECT_EQ(ResampledRegion(black, {-2000000000, 0, 80, 40}, {40, 20}), white);

    // The picture in the middle of a region three times its size, reduced by 2: white far
    // from the picture, black well inside it, ringing only along its border.
    const QImage out = ResampledRegion(black, {-100, -100, 300, 300}, {150, 150});
    ASSERT_EQ(out.size(), QSize(150, 150));
    EXPECT_EQ(out.pixel(10, 75), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(75, 140), qRgb(255, 255, 255));
    EXPECT_EQ(out.pixel(75, 75), qRgb(0, 0, 0));
    EXPECT_EQ(out.pixel(60, 90), qRgb(0, 0, 0));
}

// Only the part of a region on the picture is filtered, the white beyond it summed at
// once: the pixels are those of the same region of the picture laid on a white canvas
// that covers the region, for regions that leave it on any side, reduced and enlarged,
// with and without alpha.
TEST(ResampledRegion, PartlyOutsideIsThePictureOnWhite)
{
    const QImage photo = ref::NoisyPhoto(90, 60);
    QImage translucent = photo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x) {
            const QRgb p = translucent.pixel(x, y);
            translucent.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), (x * 7 + y) % 256));
        }
    const struct {
        const char* name;
        QRect region;
        QSize target;
    } cases[] = {
        {"over the left edge, reduced", {-70, 5, 100, 50}, {33, 17}},
        {"over the bottom right, enlarged", {80, 50, 20, 15}, {61, 44}},
        {"round the whole picture", {-200, -150, 490, 360}, {49, 36}},
        {"a sliver of the picture, reduced to one pixel", {89, -300, 400, 301}, {1, 1}},
        {"one column narrower than the taps", {-1000, 0, 1001, 60}, {3, 20}},
        {"above, only its last row on the picture", {10, -99, 40, 100}, {20, 50}},
    };
    for (const QImage& picture : {photo, translucent})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (picture.hasAlphaChannel() ? " alpha" : ""));
            const QRect canvasRect = c.region.united(picture.rect());
            QImage canvas(canvasRect.size(), picture.format());
            canvas.fill(Qt::white);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    canvas.setPixel(x - canvasRect.x(), y - canvasRect.y(), picture.pixel(x, y));
            EXPECT_EQ(
                ResampledRegion(picture, c.region, c.target),
                ResampledRegion(canvas, c.region.translated(-canvasRect.topLeft()), c.target));
        }
}

// Transparent pixels lend their colour to nothing: a red half beside a transparent green
// half gives no green, and the alpha falls off across the border.
TEST(ResampledRegion, AlphaIsFilteredPremultiplied)
{
    QImage half(200, 100, QImage::Format_ARGB32);
    half.fill(qRgba(0, 255, 0, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            half.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage out = ResampledRegion(half, half.rect(), {67, 33});
    ASSERT_EQ(out.format(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = out.pixel(x, y);
            ASSERT_EQ(qGreen(p), 0) << x << "," << y;
            if (qAlpha(p) > 0) {
                ASSERT_GE(qRed(p), 254) << x << "," << y;
            }
        }
    EXPECT_EQ(qAlpha(out.pixel(10, 16)), 255);
    EXPECT_EQ(qAlpha(out.pixel(60, 16)), 0);
}

// Other formats are converted first: an RGB888 picture gives what its RGB32 copy gives.
TEST(ResampledRegion, OtherFormatsAreConverted)
{
    const QImage photo = ref::NoisyPhoto(300, 200);
    EXPECT_EQ(
        ResampledRegion(photo.convertToFormat(QImage::Format_RGB888), {5, 5, 290, 190}, {97, 61}),
        ResampledRegion(photo, {5, 5, 290, 190}, {97, 61}));
}

TEST(ResampledRegion, RefusesEmptyAndHugeSizesWithANullImage)
{
    const QImage photo = ref::NoisyPhoto(64, 32);
    const struct {
        const char* name;
        QImage picture;
        QRect region;
        QSize target;
    } cases[] = {
        {"null picture", QImage(), {0, 0, 10, 10}, {5, 5}},
        {"empty region", photo, {0, 0, 0, 10}, {5, 5}},
        {"region of negative height", photo, {0, 0, 10, -4}, {5, 5}},
        {"empty target", photo, photo.rect(), {0, 5}},
        {"negative target", photo, photo.rect(), {-5, 5}},
        {"invalid target", photo, photo.rect(), QSize()},
        {"region across the whole int range",
         photo,
         QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX, 9)),
         {5, 5}},
        {"region of 60000 x 60000", photo, {0, 0, 60000, 60000}, {10, 10}},
        {"row of 200 million pixels", photo, {0, 0, 200000000, 1}, {10, 1}},
        {"target of 60000 x 60000", photo, photo.rect(), {60000, 60000}},
        // Every output row of a 1-row target reads all 500000 rows, and of those 7000 x
        // 4 floats a row: refused for the memory rather than taking 56 GB.
        {"ring of filtered rows too large", photo, {0, 0, 1000, 500000}, {7000, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ResampledRegion(c.picture, c.region, c.target).isNull());
    }
}

} // namespace
