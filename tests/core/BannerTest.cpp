// Banners as views: pixels copied from the picture, white outside it.
#include "core/Banner.h"
#include "core/BannerError.h"
#include "core/CutGeometry.h"
#include "imaging/Resample.h"
#include "tests/core/PixelHelpers.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QPainter>
#include <climits>
#include <cstdlib>

namespace {

// Every pixel of a banner cut at (left, top) from a CoordinatePicture of `picture`
// size: the picture's pixel where it lies inside, white elsewhere.
void ExpectBannerPixels(const QImage& image, QSize picture, int left, int top)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int px = left + x, py = top + y;
            const bool inside = px >= 0 && py >= 0 && px < picture.width() && py < picture.height();
            const QRgb expected = inside ? PictureColorAt(px, py) : kWhite;
            ASSERT_EQ(image.pixel(x, y), expected) << "at (" << x << ", " << y << ")";
        }
}

struct TCutCase {
    const char* Name;
    QSize Picture;
    QRect Rect;
};

void PrintTo(const TCutCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CutBannerPixels : public testing::TestWithParam<TCutCase> {};

TEST_P(CutBannerPixels, ToImageCopiesInsideAndWhitensOutside)
{
    const TCutCase& c = GetParam();
    const QImage picture = CoordinatePicture(c.Picture.width(), c.Picture.height());
    const TBanner banner =
        CutBanner(picture, c.Rect.x(), c.Rect.y(), c.Rect.width(), c.Rect.height());

    const QImage image = banner.ToImage();
    ASSERT_EQ(image.size(), c.Rect.size());
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    ExpectBannerPixels(image, c.Picture, c.Rect.x(), c.Rect.y());
}

TEST_P(CutBannerPixels, PaintOfEachQuarterMatchesToImage)
{
    // Painting the banner piecewise into a grey canvas, with the banner's origin moved,
    // must give the same pixels as ToImage and leave the canvas outside the banner alone.
    const TCutCase& c = GetParam();
    const QImage picture = CoordinatePicture(c.Picture.width(), c.Picture.height());
    const TBanner banner =
        CutBanner(picture, c.Rect.x(), c.Rect.y(), c.Rect.width(), c.Rect.height());
    const QPoint offset(3, 5);
    const QRgb grey = qRgb(0x40, 0x40, 0x40);
    QImage canvas(banner.Size() + QSize(10, 10), QImage::Format_RGB32);
    canvas.fill(grey);

    QPainter painter(&canvas);
    painter.translate(offset);
    const int halfW = banner.Width() / 2, halfH = banner.Height() / 2;
    for (const QRect& part : {QRect(0, 0, halfW, halfH), QRect(halfW, 0, banner.Width(), halfH),
                              QRect(0, halfH, halfW, banner.Height()),
                              QRect(halfW, halfH, banner.Width(), banner.Height())})
        banner.Paint(painter, part);
    painter.end();

    ExpectBannerPixels(canvas.copy(QRect(offset, banner.Size())), c.Picture, c.Rect.x(),
                       c.Rect.y());
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (!QRect(offset, banner.Size()).contains(x, y)) {
                ASSERT_EQ(canvas.pixel(x, y), grey) << "outside the banner at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutBannerPixels,
    testing::Values(TCutCase{"Inside", {40, 30}, {5, 7, 20, 10}},
                    TCutCase{"WholePicture", {40, 30}, {0, 0, 40, 30}},
                    TCutCase{"NegativeCorner", {40, 30}, {-6, -4, 20, 10}},
                    TCutCase{"PastBottomRight", {40, 30}, {30, 25, 20, 10}},
                    TCutCase{"LargerThanPicture", {10, 8}, {-3, -2, 20, 15}},
                    TCutCase{"EntirelyOutside", {10, 8}, {50, -40, 6, 4}},
                    // QRect's own intersection takes these for flipped
                    // rectangles that cover the picture.
                    TCutCase{"AtTheSmallestInt", {10, 8}, {INT_MIN, 0, 6, 4}},
                    TCutCase{"AtTheSmallestIntTwice", {10, 8}, {INT_MIN, INT_MIN, 6, 4}},
                    TCutCase{"OneColumnShort", {599, 20}, {0, 0, 600, 20}}),
    [](const testing::TestParamInfo<TCutCase>& info) { return info.param.Name; });

TEST(Banner, NullPictureGivesWhiteBannerOfTheBannerSize)
{
    const QImage image = CutBanner(QImage(), 10, 20, 6, 4).ToImage();
    ASSERT_EQ(image.size(), QSize(6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(image.pixel(x, y), kWhite);
}

TEST(Banner, NonRgb32PictureIsConvertedWhileCopying)
{
    QImage picture(4, 4, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    picture.fill(0);
    picture.setPixel(1, 1, 1);
    const QImage image = CutBanner(picture, 1, 1, 4, 2).ToImage();
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(image.pixel(1, 0), qRgb(10, 20, 30));
    EXPECT_EQ(image.pixel(3, 0), kWhite);
}

// A 3 x 1 picture: clear (stored as black), half-transparent red, opaque blue.
QImage TranslucentPicture()
{
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 128));
    picture.setPixel(2, 0, qRgba(0, 0, 255, 255));
    return picture;
}

void ExpectNear(QRgb actual, QRgb expected)
{
    EXPECT_LE(std::abs(qRed(actual) - qRed(expected)), 1) << std::hex << actual;
    EXPECT_LE(std::abs(qGreen(actual) - qGreen(expected)), 1) << std::hex << actual;
    EXPECT_LE(std::abs(qBlue(actual) - qBlue(expected)), 1) << std::hex << actual;
    EXPECT_EQ(qAlpha(actual), qAlpha(expected)) << std::hex << actual;
}

// Transparent pixels are composed over white, as the area outside the picture, both in
// the banner's image and where it is painted (over anything that was there); the image
// with alpha keeps them as the picture stores them.
TEST(Banner, TransparentPixelsGoOverWhiteUnlessTheAlphaIsKept)
{
    const TBanner banner = CutBanner(TranslucentPicture(), 0, 0, 4, 1);
    const QRgb composed[] = {kWhite, qRgb(255, 127, 127), qRgb(0, 0, 255), kWhite};

    const QImage image = banner.ToImage();
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    QImage painted(4, 1, QImage::Format_RGB32);
    painted.fill(Qt::green);
    {
        QPainter painter(&painted);
        banner.Paint(painter, painted.rect());
    }
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        ExpectNear(image.pixel(x, 0), composed[x]);
        ExpectNear(painted.pixel(x, 0), composed[x]);
    }

    const QImage kept = banner.ToImageWithAlpha();
    EXPECT_EQ(kept.format(), QImage::Format_ARGB32);
    EXPECT_EQ(kept.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(kept.pixel(1, 0), qRgba(255, 0, 0, 128));
    EXPECT_EQ(kept.pixel(2, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(kept.pixel(3, 0), kWhite);
    // An opaque picture has no alpha to keep.
    EXPECT_EQ(CutBanner(CoordinatePicture(8, 8), 1, 1, 4, 2).ToImageWithAlpha().format(),
              QImage::Format_RGB32);
}

// The picture's colour profile belongs to every image made of its pixels.
TEST(Banner, ImagesCarryThePictureColourSpace)
{
    const QColorSpace p3(QColorSpace::DisplayP3);
    const struct {
        const char* name;
        QImage::Format format;
        QRect rect;
    } cases[] = {
        {"copied", QImage::Format_RGB32, QRect(2, 2, 8, 4)},
        {"partly outside", QImage::Format_RGB32, QRect(10, 6, 8, 4)},
        {"converted", QImage::Format_RGB888, QRect(2, 2, 8, 4)},
        {"transparent", QImage::Format_ARGB32, QRect(10, 6, 8, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(16, 8, c.format);
        picture.fill(Qt::red);
        picture.setColorSpace(p3);
        const TBanner banner(picture, c.rect);
        EXPECT_EQ(banner.ToImage().colorSpace(), p3);
        EXPECT_EQ(banner.ToImageWithAlpha().colorSpace(), p3);
    }
}

TEST(Banner, KeepsItsPixelsWhenThePictureIsChangedOrReplaced)
{
    QImage picture = CoordinatePicture(20, 20);
    const TBanner banner = CutBanner(picture, 2, 3, 5, 5);
    const QImage before = banner.ToImage();

    picture.fill(Qt::black);                      // painting on the working picture detaches it
    picture = QImage(1, 1, QImage::Format_RGB32); // a new picture replaces it

    EXPECT_EQ(banner.ToImage(), before);
}

// A scaled banner is its rectangle resampled to its size, in every way it becomes pixels.
TEST(ScaledBanner, PixelsAreTheResampledRectangle)
{
    const QImage picture = CoordinatePicture(64, 40);
    const struct {
        const char* name;
        QRect rect;
        QSize size;
    } cases[] = {
        {"reduced", QRect(4, 2, 48, 16), QSize(12, 4)},
        {"enlarged", QRect(10, 10, 6, 2), QSize(30, 10)},
        {"partly outside", QRect(40, 30, 48, 16), QSize(15, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBanner banner(picture, c.rect, c.size);
        EXPECT_TRUE(banner.IsScaled());
        EXPECT_EQ(banner.Size(), c.size);
        EXPECT_EQ(banner.Rect(), c.rect);
        const QImage expected = ResampledRegion(picture, c.rect, c.size);
        EXPECT_EQ(banner.ToImage(), expected);
        EXPECT_EQ(banner.ToImageWithAlpha(), expected);
        QImage painted(c.size + QSize(2, 2), QImage::Format_RGB32);
        painted.fill(Qt::green);
        {
            QPainter painter(&painted);
            painter.translate(1, 1);
            banner.Paint(painter, QRect(QPoint(0, 0), c.size));
        }
        EXPECT_EQ(painted.copy(QRect(QPoint(1, 1), c.size)), expected);
        EXPECT_EQ(painted.pixel(0, 0), qRgb(0, 255, 0));
    }
    // Its own size is no scale: the plain copy.
    const TBanner plain(picture, QRect(4, 2, 8, 4), QSize(8, 4));
    EXPECT_FALSE(plain.IsScaled());
    EXPECT_EQ(plain.ToImage(), picture.copy(4, 2, 8, 4));
    EXPECT_TRUE(TBanner(picture, QRect(4, 2, 8, 4), QSize(0, 4)).IsEmpty());
}

TEST(ScaledBanner, TransparencyIsKeptOrComposedOverWhite)
{
    QImage picture(8, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0));
    picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const TBanner banner(picture, picture.rect(), QSize(4, 1));
    const QImage opaque = banner.ToImage();
    EXPECT_EQ(opaque.format(), QImage::Format_RGB32);
    EXPECT_EQ(opaque.pixel(1, 0), kWhite);
    EXPECT_EQ(opaque.colorSpace(), picture.colorSpace());
    const QImage kept = banner.ToImageWithAlpha();
    EXPECT_TRUE(kept.hasAlphaChannel());
    EXPECT_EQ(qAlpha(kept.pixel(1, 0)), 0);
    EXPECT_EQ(kept.colorSpace(), picture.colorSpace());
}

TEST(Banner, EmptyBanners)
{
    EXPECT_TRUE(TBanner().IsEmpty());
    EXPECT_EQ(TBanner().Size(), QSize(0, 0));
    EXPECT_TRUE(TBanner().ToImage().isNull());
    EXPECT_TRUE(TBanner(CoordinatePicture(4, 4), QRect(1, 1, 0, 3)).IsEmpty());
}

TEST(Banner, BadSizesAndPositionsAreRefusedWithAMessage)
{
    const QImage picture = CoordinatePicture(10, 10);
    struct {
        int X, Y, W, H;
        const char* Message;
    } const cases[] = {
        {0, 0, 0, 200, "バナーのサイズが正しくありません (幅 0 × 高さ 200)"},
        {0, 0, 600, -1, "バナーのサイズが正しくありません (幅 600 × 高さ -1)"},
        {INT_MAX - 5, 0, 600, 200, "バナーの位置が正しくありません (X 2147483642, Y 0)"},
        {0, INT_MAX, 600, 2, "バナーの位置が正しくありません (X 0, Y 2147483647)"},
    };
    for (const auto& c : cases) {
        try {
            CutBanner(picture, c.X, c.Y, c.W, c.H);
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const EBannerError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST(Banner, ImageThatCannotBeAllocatedThrowsInsteadOfCrashing)
{
    // Far too wide for a QImage: a view is fine, its pixels are refused.
    const TBanner banner = CutBanner(CoordinatePicture(4, 4), 0, 0, 1'000'000'000, 1);
    EXPECT_EQ(banner.Width(), 1'000'000'000);
    try {
        banner.ToImage();
        ADD_FAILURE() << "no error";
    } catch (const EBannerError& e) {
        EXPECT_STREQ(e.what(), "バナーの画像を作成できません (幅 1000000000 × 高さ 1)");
    }

    // Painting only the exposed part of such a banner needs no memory for the rest.
    QImage canvas(8, 8, QImage::Format_RGB32);
    QPainter painter(&canvas);
    banner.Paint(painter, QRect(0, 0, 8, 8));
    painter.end();
    EXPECT_EQ(canvas.pixel(3, 0), PictureColorAt(3, 0));
    EXPECT_EQ(canvas.pixel(5, 0), kWhite);
}

} // namespace
