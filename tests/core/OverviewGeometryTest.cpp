#include "core/OverviewGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

namespace {

struct MappingCase {
    const char* name;
    QSize picture;
    QSize area;
    QRect image; // where the scaled picture lands in the area
};

const MappingCase kMappingCases[] = {
    {"wide", {6000, 1000}, {300, 200}, {0, 75, 300, 50}},
    {"tall", {1000, 6000}, {300, 200}, {133, 0, 33, 200}},
    {"photo 3:2", {6000, 4000}, {300, 200}, {0, 0, 300, 200}},
    {"smaller than the window", {100, 50}, {300, 200}, {0, 25, 300, 150}},
    {"one pixel", {1, 1}, {300, 200}, {50, 0, 200, 200}},
    // Scaled, the narrow side would vanish: it keeps one pixel.
    {"one pixel wide and very tall", {1, 5000}, {300, 200}, {149, 0, 1, 200}},
    {"very wide and one pixel high", {5000, 1}, {300, 200}, {0, 99, 300, 1}},
};

TEST(OverviewMapping, ScaledPictureFitsCentredAndMapsBothWays)
{
    for (const MappingCase& c : kMappingCases) {
        SCOPED_TRACE(c.name);
        const TOverviewMapping m(c.picture, c.area);
        EXPECT_EQ(m.ImageRect(), c.image);
        // Qt scales an image to the same size, so the cached picture lines up.
        EXPECT_EQ(c.image.size(),
                  c.picture.scaled(c.area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));

        // The picture's corners land on the image's corners, and come back.
        const QPointF far(c.picture.width(), c.picture.height());
        const QPointF start = m.ToOverview(QPointF(0, 0));
        const QPointF end = m.ToOverview(far);
        EXPECT_NEAR(start.x(), c.image.x(), 1e-9);
        EXPECT_NEAR(start.y(), c.image.y(), 1e-9);
        EXPECT_NEAR(end.x(), c.image.x() + c.image.width(), 1e-9);
        EXPECT_NEAR(end.y(), c.image.y() + c.image.height(), 1e-9);
        for (const QPointF p : {QPointF(0, 0), far / 2, far, QPointF(far.x() / 3, far.y() / 7),
                                QPointF(-far.x(), 2 * far.y())}) {
            const QPointF back = m.ToPicture(m.ToOverview(p));
            EXPECT_NEAR(back.x(), p.x(), 1e-6);
            EXPECT_NEAR(back.y(), p.y(), 1e-6);
        }
        // The whole picture is the whole image; any rectangle with area keeps a pixel.
        EXPECT_EQ(m.ToOverview(QRect(QPoint(0, 0), c.picture)), c.image);
        const QRect dot = m.ToOverview(QRect(0, 0, 1, 1));
        EXPECT_GE(dot.width(), 1);
        EXPECT_GE(dot.height(), 1);
        EXPECT_EQ(dot.topLeft(), c.image.topLeft());
    }
}

TEST(OverviewMapping, RectanglesCoverEveryPixelTheyTouch)
{
    // 6000 x 4000 into 300 x 200: 20 picture pixels per overview pixel.
    const TOverviewMapping m({6000, 4000}, {300, 200});
    EXPECT_EQ(m.ToOverview(QRect(2000, 1000, 600, 200)), QRect(100, 50, 30, 10));
    // Edges inside an overview pixel take that whole pixel.
    EXPECT_EQ(m.ToOverview(QRect(2010, 1019, 600, 200)), QRect(100, 50, 31, 11));
    // Off the picture, and far off it, without overflow.
    EXPECT_EQ(m.ToOverview(QRect(-600, -200, 600, 200)), QRect(-30, -10, 30, 10));
    const QRect far = m.ToOverview(QRect(2'000'000'000, -2'000'000'000, 100'000'000, 600));
    EXPECT_GT(far.left(), 300);
    EXPECT_LT(far.bottom(), 0);
    EXPECT_TRUE(m.ToOverview(QRect()).isEmpty());
}

TEST(OverviewMapping, NothingToShowMapsToNothing)
{
    for (const auto& [picture, area] :
         {std::pair{QSize(), QSize(300, 200)}, std::pair{QSize(600, 400), QSize(0, 200)}}) {
        const TOverviewMapping m(picture, area);
        EXPECT_TRUE(m.IsEmpty());
        EXPECT_TRUE(m.ToOverview(QRect(0, 0, 10, 10)).isEmpty());
        EXPECT_EQ(m.ToPicture(QPointF(5, 5)), QPointF());
    }
}

TEST(ViewScrolling, ShowingATarget)
{
    const QSize view(700, 300);
    // Smaller than the view: centred on both axes.
    EXPECT_EQ(ShowCentred(QRect(4000, 3000, 600, 200), view), QPoint(3950, 2950));
    // Wider than the view: its left edge at the view's left edge; still centred vertically.
    EXPECT_EQ(ShowCentred(QRect(4000, 3000, 900, 200), view), QPoint(4000, 2950));
    EXPECT_EQ(CentredOn(QPointF(1000, 500), view), QPoint(650, 350));

    const QRect shown(1000, 1000, 700, 300);
    struct {
        QRect target;
        QPoint origin;
    } follow[] = {
        {{1100, 1100, 100, 100}, {1000, 1000}}, // in sight: nothing moves
        {{900, 1100, 100, 100}, {900, 1000}},   // off the left edge
        {{1650, 1250, 100, 100}, {1050, 1050}}, // off the right and bottom edges
        {{1200, 900, 800, 100}, {1200, 900}},   // wider than the view: its left edge
    };
    for (const auto& c : follow)
        EXPECT_EQ(ShowWithLeastScroll(c.target, shown), c.origin) << c.target.x();
}

TEST(ViewScrolling, AutoScrollGrowsWithTheDistancePastTheEdge)
{
    const QSize view(700, 300);
    EXPECT_EQ(AutoScrollStep({0, 0}, view), QPoint(0, 0));
    EXPECT_EQ(AutoScrollStep({699, 299}, view), QPoint(0, 0));
    const QPoint nearRight = AutoScrollStep({701, 150}, view);
    const QPoint farRight = AutoScrollStep({800, 150}, view);
    EXPECT_GT(nearRight.x(), 0);
    EXPECT_GT(farRight.x(), nearRight.x());
    EXPECT_EQ(farRight.y(), 0);
    const QPoint upLeft = AutoScrollStep({-50, -5}, view);
    EXPECT_LT(upLeft.x(), upLeft.y());
    EXPECT_LT(upLeft.y(), 0);
    // Bounded: one tick never jumps a whole view.
    EXPECT_LT(AutoScrollStep({100000, 150}, view).x(), view.height());
}

// A move step during auto-scroll stops the frame at the picture's edges, without pulling
// back a frame that was already partly off the picture.
TEST(StopAtPictureEdges, StopsAtTheEdgesButNeverPullsBack)
{
    const QSize picture(1000, 800);
    const QSize frame(300, 200);
    const struct {
        const char* name;
        QPoint before;
        QPoint moved;
        QPoint expected;
    } cases[] = {
        {"inside stays", {100, 100}, {400, 300}, {400, 300}},
        {"right and down stop", {600, 500}, {900, 750}, {700, 600}},
        {"left and up stop", {50, 20}, {-360, -40}, {0, 0}},
        {"already off goes no further", {-50, 650}, {-80, 700}, {-50, 650}},
        {"already off may come back", {-50, 650}, {-10, 610}, {-10, 610}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StopAtPictureEdges(c.before, c.moved, frame, picture), c.expected);
    }
    // A frame larger than the picture stops with its corner at the picture's.
    EXPECT_EQ(StopAtPictureEdges({0, 0}, {40, 30}, {1200, 900}, picture), QPoint(0, 0));
}

} // namespace
