#include "core/ZoomGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

void PrintTo(const QRect& r, std::ostream* os);

namespace {

// The zooms the view offers most, and 1.5, where the drawn pixel and floor(v / zoom) part.
const double kZooms[] = {1.0 / 16, 1.0 / 3, 1.0 / 2, 1, 1.5, 2, 3, 8};

struct CoordCase {
    double zoom;
    int picture;
    int view; // floor(picture * zoom)
};

const CoordCase kPictureToView[] = {
    {1.0 / 16, 15, 0},   {1.0 / 16, 16, 1}, {1.0 / 16, -1, -1},
    {1.0 / 16, -17, -2}, {1.0 / 3, 3, 1},   {1.0 / 3, 6000, 2000},
    {1.0 / 3, -3, -1},   {1.0 / 3, -4, -2}, {1.0 / 2, 5, 2},
    {1.0 / 2, -5, -3},   {1, -7, -7},       {1.5, 1, 1},
    {1.5, 2, 3},         {1.5, -1, -2},     {2, 3, 6},
    {2, -3, -6},         {3, -1, -3},       {8, 5, 40},
    {8, -5, -40},
};

TEST(ZoomGeometry, PictureCoordinateLandsOnTheFloorOfItsProduct)
{
    for (const CoordCase& c : kPictureToView) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " x " << c.picture);
        EXPECT_EQ(ViewCoordOfPicture(c.picture, c.zoom), c.view);
    }
}

struct ViewCase {
    double zoom;
    int view;
    int coord; // floor(view / zoom)
    int drawn; // the picture pixel whose cover holds the view pixel
};

const ViewCase kViewToPicture[] = {
    {1.0 / 16, 1, 16, 16},
    {1.0 / 16, -1, -16, -16},
    {1.0 / 3, 2, 6, 6},
    {1.0 / 3, -1, -3, -3},
    {2, 5, 2, 2},
    {2, -1, -1, -1},
    {3, 5, 1, 1},
    {3, -4, -2, -2},
    {8, 63, 7, 7},
    {8, -1, -1, -1},
    // Picture pixel 1 covers [1, 3) at 1.5, pixel 2 covers [3, 4), pixel -1 covers [-2, 0).
    {1.5, 1, 0, 1},
    {1.5, 2, 1, 1},
    {1.5, 3, 2, 2},
    {1.5, -1, -1, -1},
};

TEST(ZoomGeometry, ViewPixelGivesItsPictureCoordinateAndTheDrawnPixel)
{
    for (const ViewCase& c : kViewToPicture) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " v " << c.view);
        EXPECT_EQ(PictureCoordOfView(c.view, c.zoom), c.coord);
        EXPECT_EQ(PicturePixelAtView(c.view, c.zoom), c.drawn);
        EXPECT_EQ(PicturePointOfView(QPoint(c.view, -c.view), c.zoom),
                  QPoint(c.coord, PictureCoordOfView(-c.view, c.zoom)));
    }
}

TEST(ZoomGeometry, RoundTripsAtEveryZoom)
{
    for (const double zoom : kZooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        for (int x = -100; x <= 100; ++x) {
            const int start = ViewCoordOfPicture(x, zoom);
            const int end = ViewCoordOfPicture(x + 1, zoom);
            if (zoom >= 1) {
                // Every picture pixel covers at least one view pixel, and each of them
                // shows it.
                ASSERT_GT(end, start) << x;
                for (int v = start; v < end; ++v)
                    ASSERT_EQ(PicturePixelAtView(v, zoom), x) << v;
            }
            if (zoom <= 1) {
                // Whole fractions: each view pixel starts exactly on a picture pixel.
                ASSERT_EQ(ViewCoordOfPicture(PictureCoordOfView(x, zoom), zoom), x);
                ASSERT_EQ(PicturePixelAtView(x, zoom), PictureCoordOfView(x, zoom));
            }
            const QPointF p(x + 0.25, -x);
            const QPointF back = PicturePointOfView(ViewPointOfPicture(p, zoom), zoom);
            ASSERT_NEAR(back.x(), p.x(), 1e-9);
            ASSERT_NEAR(back.y(), p.y(), 1e-9);
        }
        for (const QRect r : {QRect(-3, -2, 7, 5), QRect(0, 0, 1, 1), QRect(33, -40, 100, 17)}) {
            // Below 1 a picture rectangle's far edge rounds down, so only the second way
            // holds there.
            if (zoom >= 1) {
                EXPECT_TRUE(PictureRectOfView(ViewRectOfPicture(r, zoom), zoom).contains(r))
                    << r.x();
            }
            EXPECT_TRUE(ViewRectOfPicture(PictureRectOfView(r, zoom), zoom).contains(r)) << r.x();
        }
    }
}

struct RectCase {
    double zoom;
    QRect picture;
    QRect view;          // ViewRectOfPicture(picture)
    QRect pictureOfView; // PictureRectOfView(view)
};

const RectCase kRects[] = {
    {3, {-3, -2, 7, 5}, {-9, -6, 21, 15}, {-3, -2, 7, 5}},
    {1, {-3, -2, 7, 5}, {-3, -2, 7, 5}, {-3, -2, 7, 5}},
    {1.5, {-3, -2, 7, 5}, {-5, -3, 11, 7}, {-4, -2, 8, 5}},
    {1.0 / 3, {-3, -2, 7, 5}, {-1, -1, 2, 2}, {-3, -3, 6, 6}},
    {1.0 / 16, {0, 0, 15, 40}, {0, 0, 0, 2}, {}},
};

TEST(ZoomGeometry, RectanglesCoverWholePixels)
{
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        EXPECT_EQ(ViewRectOfPicture(c.picture, c.zoom), c.view);
        EXPECT_EQ(PictureRectOfView(c.view, c.zoom), c.pictureOfView);
    }
    EXPECT_TRUE(ViewRectOfPicture(QRect(), 2).isEmpty());
}

TEST(ZoomGeometry, ScaledSizeKeepsAPixelOfAnyPicture)
{
    struct Case {
        QSize picture;
        double zoom;
        QSize view;
    } const cases[] = {
        {{6000, 4000}, 1.0 / 16, {375, 250}},
        {{6000, 4000}, 1.0 / 3, {2000, 1333}},
        {{7, 5}, 1.5, {10, 7}},
        {{7, 5}, 8, {56, 40}},
        {{7, 5}, 1, {7, 5}},
        {{1, 1}, 1.0 / 16, {1, 1}},
        {{0, 5}, 2, {0, 0}},
        {{65535, 3}, 8, {524280, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.picture.width() << " x " << c.picture.height() << " at " << c.zoom);
        EXPECT_EQ(ScaledSize(c.picture, c.zoom), c.view);
    }
}

TEST(ZoomGeometry, BadZoomsAndFarCoordinatesStayInRange)
{
    EXPECT_EQ(ClampedZoom(0), kMinZoom);
    EXPECT_EQ(ClampedZoom(-2), kMinZoom);
    EXPECT_EQ(ClampedZoom(100), kMaxZoom);
    EXPECT_EQ(ClampedZoom(std::numeric_limits<double>::infinity()), kMaxZoom);
    EXPECT_EQ(ClampedZoom(std::nan("")), 1.0);
    EXPECT_EQ(ViewCoordOfPicture(10, 0), 0);    // as at 1/16
    EXPECT_EQ(ViewCoordOfPicture(10, 1e9), 80); // as at 8

    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(ViewCoordOfPicture(kMax, 8), kMax);
    EXPECT_EQ(PictureCoordOfView(kMin, 1.0 / 16), kMin);
    EXPECT_GE(PicturePixelAtView(kMax, 1.5), kMax / 2);
    EXPECT_LE(PicturePixelAtView(kMin, 1.5), kMin / 2);
}

} // namespace
