#include "core/ZoomMapping.h"
#include "core/ZoomSteps.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct ZoomMappingCase {
    double zoom;
    qint64 picture;
    qint64 view;     // PictureToView(picture)
    qint64 viewBack; // a view place ...
    qint64 shown;    // ... and the picture pixel it shows
};

const ZoomMappingCase kZoomMappingCases[] = {
    {1.0, 37, 37, 37, 37},         {1.0, -5, -5, -5, -5}, {0.25, 7, 1, 1, 4},
    {0.25, -1, -1, -1, -4},        {0.5, 3, 1, 3, 6},     {2.0, 5, 10, 11, 5},
    {2.0, -3, -6, -1, -1},         {1.0 / 3, 3, 1, 1, 3}, {1.0 / 3, 2, 0, 2, 6},
    {2.0 / 3, 3, 2, 2, 3},         {1.5, 3, 4, 5, 3},     {8.0, 2, 16, 23, 2},
    {1.0 / 16, 1000, 62, 62, 992},
};

TEST(ZoomMapping, PixelsAndViewPlacesMapByTheFloorRule)
{
    for (const ZoomMappingCase& c : kZoomMappingCases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " picture " << c.picture);
        EXPECT_EQ(PictureToView(c.picture, c.zoom), c.view);
        EXPECT_EQ(ViewToPicture(c.viewBack, c.zoom), c.shown);
    }
}

TEST(ZoomMapping, ContentSizeIsTheFlooredProductButAtLeastOne)
{
    EXPECT_EQ(ZoomedLength(1000, 0.5), 500);
    EXPECT_EQ(ZoomedLength(999, 1.0 / 3), 333);
    EXPECT_EQ(ZoomedLength(10, 1.0 / 16), 1);
    EXPECT_EQ(ZoomedLength(3, 1.0 / 16), 1);
    EXPECT_EQ(ZoomedLength(7, 1.5), 10);
    EXPECT_EQ(ZoomedLength(2'000'000'000, 8.0), INT_MAX);
}

TEST(ZoomMapping, RectanglesMapByTheirEdges)
{
    EXPECT_EQ(PictureRectToView(QRect(40, 16, 600, 200), 1.0), QRect(40, 16, 600, 200));
    EXPECT_EQ(PictureRectToView(QRect(5, 3, 7, 7), 0.5), QRect(2, 1, 4, 4));
    EXPECT_EQ(PictureRectToView(QRect(5, 3, 7, 7), 2.0), QRect(10, 6, 14, 14));
    EXPECT_EQ(PictureRectToView(QRect(1, 1, 1, 1), 0.25), QRect(0, 0, 0, 0));
    // A side of 0 or less stays as set.
    EXPECT_EQ(PictureRectToView(QRect(4, 4, 0, -8), 0.5), QRect(2, 2, 0, -4));
}

struct ZoomDragCase {
    const char* name;
    double zoom;
    QRect before;
    QPoint viewStep; // of the whole rectangle (a move), or ...
    QPoint farStep;  // ... of its right and bottom edges (a resize)
    QRect expected;
};

const ZoomDragCase kZoomDragCases[] = {
    {"1:1 move", 1.0, {40, 16, 600, 200}, {30, 10}, {}, {70, 26, 600, 200}},
    {"quarter move", 0.25, {40, 16, 600, 200}, {3, -2}, {}, {52, 8, 600, 200}},
    {"quarter move keeps the offset within a view pixel",
     0.25,
     {41, 17, 600, 200},
     {3, 1},
     {},
     {53, 21, 600, 200}},
    {"half move", 0.5, {40, 16, 600, 200}, {5, 5}, {}, {50, 26, 600, 200}},
    {"double move by a whole pixel", 2.0, {40, 16, 600, 200}, {4, -6}, {}, {42, 13, 600, 200}},
    {"double move within a pixel stays", 2.0, {40, 16, 600, 200}, {1, 1}, {}, {40, 16, 600, 200}},
    {"double move by three", 2.0, {40, 16, 600, 200}, {3, 3}, {}, {41, 17, 600, 200}},
    {"quadruple move", 4.0, {40, 16, 600, 200}, {8, 7}, {}, {42, 17, 600, 200}},
    {"two thirds move", 2.0 / 3, {30, 30, 60, 60}, {2, 4}, {}, {33, 36, 60, 60}},
    {"quarter resize", 0.25, {40, 16, 600, 200}, {}, {-10, 5}, {40, 16, 560, 220}},
    {"double resize", 2.0, {40, 16, 600, 200}, {}, {-10, 3}, {40, 16, 595, 201}},
    {"1:1 resize", 1.0, {40, 16, 600, 200}, {}, {-100, -50}, {40, 16, 500, 150}},
};

TEST(ZoomMapping, DragStepsMoveByTheViewStepInPicturePixels)
{
    for (const ZoomDragCase& c : kZoomDragCases) {
        SCOPED_TRACE(c.name);
        const QRect shown = PictureRectToView(c.before, c.zoom);
        QRect view = shown.translated(c.viewStep);
        view.setSize(view.size() + QSize(c.farStep.x(), c.farStep.y()));
        EXPECT_EQ(PictureRectFromView(c.before, shown, view, c.zoom), c.expected);
        EXPECT_EQ(PictureRectFromView(c.before, shown, shown, c.zoom), c.before);
    }
}

TEST(ZoomMapping, ALeftEdgeDraggedKeepsTheRightEdge)
{
    const QRect before(40, 16, 600, 200);
    const QRect shown = PictureRectToView(before, 0.5);
    EXPECT_EQ(PictureRectFromView(before, shown, shown.adjusted(5, 0, 0, 0), 0.5),
              QRect(50, 16, 590, 200));
}

TEST(ZoomMapping, AZoomAboutAPlaceKeepsThePixelThere)
{
    const double zooms[] = {1.0 / 16, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1.0, 1.5, 2.0, 4.0, 8.0};
    for (double from : zooms)
        for (double to : zooms)
            for (qint64 view : {0, 1, 7, 33, 250, 999}) {
                SCOPED_TRACE(testing::Message() << from << " -> " << to << " at " << view);
                const qint64 pixel = ViewToPicture(view, from);
                const qint64 placed = AnchoredViewPlace(view, from, to);
                // The place lies in the pixel's view pixels (the one it starts in when
                // zoomed out so far that several pixels share one).
                EXPECT_GE(placed, PictureToView(pixel, to));
                EXPECT_LE(placed,
                          std::max(PictureToView(pixel, to), PictureToView(pixel + 1, to) - 1));
            }
    EXPECT_EQ(AnchoredViewPlace(123, 1.0, 1.0), 123);
    // Zooming in from 1 keeps the pointer proportionally inside its pixel.
    EXPECT_EQ(AnchoredViewPlace(10, 1.0, 4.0), 42);
}

struct ZoomFitCase {
    QSize picture;
    QSize view;
    double zoom;
};

const ZoomFitCase kZoomFitCases[] = {
    {{400, 300}, {800, 600}, 1.0},         {{1600, 1200}, {800, 600}, 0.5},
    {{1600, 600}, {800, 600}, 0.5},        {{1000, 3000}, {800, 600}, 0.2},
    {{100000, 100}, {800, 600}, 1.0 / 16}, {{}, {800, 600}, 1.0},
    {{300, 300}, {0, 0}, 1.0 / 16},
};

TEST(ZoomSteps, FitIsTheLargestZoomUpToOneThatShowsTheWholePicture)
{
    for (const ZoomFitCase& c : kZoomFitCases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        const double zoom = FitZoom(c.picture, c.view);
        EXPECT_NEAR(zoom, c.zoom, 1e-9);
        if (zoom > kMinZoom && !c.picture.isEmpty()) {
            EXPECT_LE(ZoomedLength(c.picture.width(), zoom), c.view.width());
            EXPECT_LE(ZoomedLength(c.picture.height(), zoom), c.view.height());
        }
    }
    // An awkward quotient still fits.
    const double zoom = FitZoom(QSize(3001, 2999), QSize(1000, 700));
    EXPECT_LE(ZoomedLength(3001, zoom), 1000);
    EXPECT_LE(ZoomedLength(2999, zoom), 700);
    EXPECT_GE(ZoomedLength(2999, zoom), 699);
}

TEST(ZoomSteps, StepsWalkTheLadderAndStopAtItsEnds)
{
    EXPECT_DOUBLE_EQ(StepZoom(1.0, 1), 1.5);
    EXPECT_DOUBLE_EQ(StepZoom(1.0, -1), 2.0 / 3);
    EXPECT_DOUBLE_EQ(StepZoom(8.0, 1), 8.0);
    EXPECT_DOUBLE_EQ(StepZoom(1.0 / 16, -1), 1.0 / 16);
    EXPECT_DOUBLE_EQ(StepZoom(1.0 / 3, -2), 1.0 / 6);
    // A fit between steps goes to the neighbouring steps.
    EXPECT_DOUBLE_EQ(StepZoom(0.4, 1), 0.5);
    EXPECT_DOUBLE_EQ(StepZoom(0.4, -1), 1.0 / 3);
}

TEST(ZoomSteps, PercentagesShowAtMostOneDecimal)
{
    EXPECT_EQ(PercentText(0.5), QStringLiteral("50 %"));
    EXPECT_EQ(PercentText(1.0 / 6), QStringLiteral("16.7 %"));
    EXPECT_EQ(PercentText(0.625), QStringLiteral("62.5 %"));
    EXPECT_EQ(PercentText(8.0), QStringLiteral("800 %"));
    EXPECT_EQ(PercentText(1.0 / 16), QStringLiteral("6.3 %"));
}

TEST(ZoomSteps, RememberedZoomRoundTripsAndRefusesNonsense)
{
    for (const TRememberedZoom zoom :
         {TRememberedZoom{true, 1.0}, TRememberedZoom{false, 0.5}, TRememberedZoom{false, 2.0 / 3},
          TRememberedZoom{false, 8.0}}) {
        const auto back = ParseRememberedZoom(FormatRememberedZoom(zoom));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Fit, zoom.Fit);
        if (!zoom.Fit) {
            EXPECT_DOUBLE_EQ(back->Zoom, zoom.Zoom);
        }
    }
    for (const char* bad : {"", "abc", "0", "-1", "100", "nan", "inf", "0.01"})
        EXPECT_FALSE(ParseRememberedZoom(bad).has_value()) << bad;
}

} // namespace
