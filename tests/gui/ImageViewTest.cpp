#include "gui/views/ImageView.h"
#include "core/ZoomGeometry.h"
#include "tests/core/PixelHelpers.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cstdlib>

namespace {

// A picture with no two neighbours alike and no smooth stretch, so that a pixel drawn
// from the wrong place or blended differently shows.
QImage NoisePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (state >> 8);
        }
    }
    return image;
}

QImage Shot(TImageView& view, const QRect& exposed)
{
    return view.grab(exposed).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Shot(TImageView& view)
{
    return Shot(view, view.rect());
}

QRgb Window(const TImageView& view)
{
    return view.palette().window().color().rgb();
}

// The largest difference of any channel.
int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST(ImageView, AtOneThePictureIsPaintedPixelForPixel)
{
    const QImage picture = CoordinatePicture(37, 23);
    TImageView view;
    view.resize(50, 30);
    view.SetPicture(TBanner(picture, picture.rect()));
    // Through another zoom and back: nothing of it stays.
    view.SetScale(3);
    Shot(view);
    view.SetScale(1);
    EXPECT_EQ(view.ContentSize(), QSize(37, 23));

    QImage expected(view.size(), QImage::Format_RGB32);
    expected.fill(Window(view));
    QPainter(&expected).drawImage(0, 0, picture);
    EXPECT_EQ(Shot(view), expected);
}

TEST(ImageView, EnlargedPixelsCoverTheirSquares)
{
    const QImage picture = NoisePicture(21, 13);
    for (const double zoom : {2.0, 3.0, 1.5, 8.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        TImageView view;
        view.SetPicture(TBanner(picture, picture.rect()));
        view.SetScale(zoom);
        ASSERT_EQ(view.Scale(), zoom);
        const QSize content = view.ContentSize();
        ASSERT_EQ(content, ScaledSize(picture.size(), zoom));
        view.resize(content + QSize(5, 3));
        const QImage shot = Shot(view);
        // Picture pixel (x, y) fills [floor(x z), floor((x + 1) z)) across and down.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRect square = ViewRectOfPicture(QRect(x, y, 1, 1), zoom);
                ASSERT_FALSE(square.isEmpty());
                for (int v = square.top(); v <= square.bottom(); ++v)
                    for (int u = square.left(); u <= square.right(); ++u)
                        ASSERT_EQ(shot.pixel(u, v), picture.pixel(x, y))
                            << "picture " << x << ", " << y << " view " << u << ", " << v;
            }
        EXPECT_EQ(shot.pixel(content.width(), 0), Window(view));
        EXPECT_EQ(shot.pixel(0, content.height()), Window(view));
    }
    // At a whole zoom the squares are plain multiples.
    TImageView view;
    view.SetPicture(TBanner(picture, picture.rect()));
    view.SetScale(3);
    view.resize(view.ContentSize());
    const QImage shot = Shot(view);
    EXPECT_EQ(shot.pixel(3, 6), picture.pixel(1, 2));
    EXPECT_EQ(shot.pixel(5, 8), picture.pixel(1, 2));
    EXPECT_EQ(shot.pixel(6, 9), picture.pixel(2, 3));
}

TEST(ImageView, ReducedShowsTheMeansOfFlatBlocks)
{
    // Four 24 x 24 quarters, each a checker of two colours one pixel square: reduced,
    // each quarter is the mean of its two.
    const QRgb pairs[2][2][2] = {
        {{qRgb(0, 0, 0), qRgb(255, 255, 255)}, {qRgb(200, 0, 0), qRgb(0, 0, 100)}},
        {{qRgb(10, 20, 30), qRgb(30, 40, 50)}, {qRgb(255, 0, 255), qRgb(255, 255, 0)}},
    };
    QImage picture(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            picture.setPixel(x, y, pairs[y / 24][x / 24][(x + y) % 2]);
    const auto mean = [](const QRgb* pair) {
        return qRgb((qRed(pair[0]) + qRed(pair[1])) / 2, (qGreen(pair[0]) + qGreen(pair[1])) / 2,
                    (qBlue(pair[0]) + qBlue(pair[1])) / 2);
    };
    for (const double zoom : {0.5, 1.0 / 3, 0.25}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        TImageView view;
        view.SetPicture(TBanner(picture, picture.rect()));
        view.SetScale(zoom);
        const QSize content = view.ContentSize();
        view.resize(content + QSize(4, 4));
        const QImage shot = Shot(view);
        // Away from the quarters' meeting lines, where the smooth scaling blends them.
        const int half = content.width() / 2;
        for (int v = 0; v < content.height(); ++v)
            for (int u = 0; u < content.width(); ++u) {
                if (std::abs(u - half) <= 1 || std::abs(v - half) <= 1)
                    continue;
                const QRgb expected = mean(pairs[v < half ? 0 : 1][u < half ? 0 : 1]);
                ASSERT_LE(ChannelDistance(shot.pixel(u, v), expected), 2) << u << ", " << v;
            }
        EXPECT_EQ(shot.pixel(content.width() + 1, 0), Window(view));
    }
}

TEST(ImageView, ReducedTransparencyIsShownOverWhite)
{
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 255, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 255));
    TImageView view;
    view.SetPicture(TBanner(picture, picture.rect()));
    view.SetScale(0.5);
    view.resize(view.ContentSize());
    const QImage shot = Shot(view);
    EXPECT_EQ(shot.pixel(2, 2), kWhite);
    EXPECT_EQ(shot.pixel(17, 17), qRgb(0, 0, 0));
}

TEST(ImageView, ExposedPartsMatchTheWholePaint)
{
    const QImage picture = NoisePicture(1200, 900);
    const QRect parts[] = {{13, 7, 101, 333},
                           {250, 250, 20, 20},
                           {255, 0, 2, 400},
                           {0, 511, 600, 3},
                           {401, 199, 199, 201}};
    for (const double zoom : {1.0 / 3, 0.5, 0.3, 0.17, 1.5, 3.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        TImageView view;
        view.resize(600, 520);
        view.SetPicture(TBanner(picture, picture.rect()));
        view.SetScale(zoom);
        const QImage whole = Shot(view);
        for (const QRect& part : parts)
            EXPECT_EQ(Shot(view, part), whole.copy(part)) << part.x() << ", " << part.y();
    }
}

// At a zoom between the reduced copies, paints copy from the picture drawn at the zoom on
// a worker once it is there: the same pixels as the scaling paint, whole or in parts, with
// or without transparency. A zoom of a copy's own needs none, and a new zoom drops it.
TEST(ImageView, TheZoomedCopyPaintsWhatTheScalingPaints)
{
    QImage translucent = NoisePicture(700, 500).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); y += 2)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, translucent.pixel(x, y) & 0x7FFFFFFFu);
    const QRect part(101, 37, 97, 61);
    for (const QImage& picture : {NoisePicture(700, 500), translucent}) {
        for (const double zoom : {1.0 / 3, 0.3, 0.24, 0.17}) {
            SCOPED_TRACE(testing::Message()
                         << "zoom " << zoom << (picture.hasAlphaChannel() ? ", alpha" : ""));
            TImageView view;
            view.resize(400, 300);
            view.SetPicture(TBanner(picture, picture.rect()));
            view.SetScale(zoom);
            const QImage scaled = Shot(view);
            ASSERT_TRUE(view.WaitForZoomedCopy());
            EXPECT_EQ(Shot(view), scaled);
            EXPECT_EQ(Shot(view, part), scaled.copy(part));
            view.SetScale(zoom / 2);
            EXPECT_FALSE(view.WaitForZoomedCopy());
        }
    }
    TImageView view;
    view.resize(400, 300);
    const QImage picture = NoisePicture(700, 500);
    view.SetPicture(TBanner(picture, picture.rect()));
    view.SetScale(0.5);
    Shot(view);
    EXPECT_FALSE(view.WaitForZoomedCopy());
}

TEST(ImageView, ZoomIsKeptInItsRangeAndCopiesGoWithThePicture)
{
    const QImage picture = NoisePicture(160, 96);
    TImageView view;
    view.resize(200, 200);
    view.SetPicture(TBanner(picture, picture.rect()));
    view.SetScale(100);
    EXPECT_EQ(view.Scale(), kMaxZoom);
    view.SetScale(0);
    EXPECT_EQ(view.Scale(), kMinZoom);
    EXPECT_EQ(view.ContentSize(), QSize(10, 6));
    EXPECT_EQ(view.ReducedBytes(), 0); // made on first paint
    Shot(view);
    EXPECT_GT(view.ReducedBytes(), 0);
    EXPECT_LE(view.ReducedBytes(), TReducedCopies::kMemoryShare * picture.sizeInBytes());

    // A new picture drops them, and a smaller one shows as itself.
    QImage other(32, 32, QImage::Format_RGB32);
    other.fill(qRgb(10, 200, 30));
    view.SetPicture(TBanner(other, other.rect()));
    EXPECT_EQ(view.ReducedBytes(), 0);
    EXPECT_EQ(view.ContentSize(), QSize(2, 2));
    const QImage shot = Shot(view);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(10, 200, 30));
    EXPECT_EQ(shot.pixel(2, 2), Window(view));
}

} // namespace
