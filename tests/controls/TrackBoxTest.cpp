// The selection frame driven by real mouse events, and checked on grabbed pixels.
#include "controls/TrackBox.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <utility>
#include <vector>

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

namespace {

const QColor kBackground(0, 160, 0);

struct Step {
    QObject* sender;
    bool szf;
};

// Paints its own background, as the picture view does; the frame inherits no colour
// from it, so a frame that filled its background would show.
class Picture : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kBackground); }
};

// A 400 x 300 parent holding a 200 x 100 frame at (10, 10).
class TrackBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(400, 300);
        frame = new TTrackBox(&parent);
        frame->SetLeft(10);
        frame->SetTop(10);
        frame->SetWidth(200);
        frame->SetHeight(100);
        QObject::connect(frame, &TTrackBox::OnTrackChange, [this](QObject* sender, bool szf) {
            steps.push_back({sender, szf});
        });
    }

    // Sends a mouse event straight to the frame; the point is in the frame's
    // coordinates of this moment, and may lie outside it.
    void Send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, frame->mapToGlobal(QPointF(point)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(frame, &event);
    }
    void Hover(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void Press(QPoint p) { Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void Drag(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }

    QRect Bounds() const { return {frame->Left(), frame->Top(), frame->Width(), frame->Height()}; }

    std::vector<bool> Kinds() const
    {
        std::vector<bool> kinds;
        for (const Step& s : steps) {
            EXPECT_EQ(s.sender, frame);
            kinds.push_back(s.szf);
        }
        return kinds;
    }

    Picture parent;
    TTrackBox* frame = nullptr;
    std::vector<Step> steps;
};

TEST(TrackBoxNew, DefaultsAndNoBackground)
{
    TTrackBox box;
    EXPECT_EQ(box.size(), QSize(105, 105));
    EXPECT_EQ(box.Width(), 105);
    EXPECT_EQ(box.Height(), 105);
    EXPECT_EQ(box.TrackColor(), QColor(Qt::black));
    EXPECT_TRUE(box.TrackLineVisible());
    EXPECT_TRUE(box.TrackSizeEnable());
    EXPECT_TRUE(box.hasMouseTracking());
    EXPECT_FALSE(box.autoFillBackground());
    EXPECT_EQ(box.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TrackBoxTest, MoveDragKeepsThePressedPointUnderThePointer)
{
    Press({50, 40});
    EXPECT_TRUE(steps.empty()) << "a press notifies nothing";
    Drag({70, 35});
    EXPECT_EQ(Bounds(), QRect(30, 5, 200, 100));
    // The pressed point is under the pointer again: the step moves nothing, yet notifies.
    Drag({50, 40});
    EXPECT_EQ(Bounds(), QRect(30, 5, 200, 100));
    // Far outside the frame and the parent: nothing pulls it back.
    Drag({-500, -400});
    EXPECT_EQ(Bounds(), QRect(-520, -435, 200, 100));
    Release({50, 40});
    Hover({60, 60});
    EXPECT_EQ(Bounds(), QRect(-520, -435, 200, 100)) << "the release ended the drag";
    EXPECT_EQ(Kinds(), (std::vector<bool>{false, false, false}));
}

TEST_F(TrackBoxTest, KeyboardMoveIsAMoveStepWithItsNotification)
{
    frame->MoveBy(-15, 3);
    EXPECT_EQ(Bounds(), QRect(-5, 13, 200, 100));
    // A size of 0 or less survives a move, as it survives a drag.
    frame->SetWidth(-4);
    frame->MoveBy(1, 0);
    EXPECT_EQ(Bounds(), QRect(-4, 13, -4, 100));
    // At the end of the int range the position stops there instead of wrapping.
    frame->SetLeft(INT_MAX - 5);
    frame->MoveBy(10, 0);
    EXPECT_EQ(frame->Left(), INT_MAX);
    EXPECT_EQ(Kinds(), (std::vector<bool>{false, false, false}));
}

TEST_F(TrackBoxTest, CursorFollowsTheZoneUnderThePointer)
{
    const struct {
        QPoint point;
        Qt::CursorShape shape;
    } cases[] = {
        {{2, 2}, Qt::SizeFDiagCursor},    {{99, 2}, Qt::SizeVerCursor},
        {{197, 2}, Qt::SizeBDiagCursor},  {{197, 49}, Qt::SizeHorCursor},
        {{197, 97}, Qt::SizeFDiagCursor}, {{99, 97}, Qt::SizeVerCursor},
        {{2, 97}, Qt::SizeBDiagCursor},   {{2, 49}, Qt::SizeHorCursor},
        {{100, 50}, Qt::ArrowCursor},     {{6, 6}, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.point.x() << ", " << c.point.y());
        Hover(c.point);
        EXPECT_EQ(frame->cursor().shape(), c.shape);
    }
    frame->SetTrackSizeEnable(false);
    Hover({197, 97});
    EXPECT_EQ(frame->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(steps.empty()) << "hovering notifies nothing";
}

struct HandleDragCase {
    const char* name;
    QPoint handle;             // hovered, then pressed
    std::vector<QPoint> drags; // each in the frame's coordinates of that moment
    QRect bounds;
    int notifications;
};

TEST_F(TrackBoxTest, ResizeDragsApplyOnlyWithinTheGuards)
{
    const HandleDragCase cases[] = {
        {"right-middle to X = 150 keeps Left", {197, 49}, {{150, 49}}, {10, 10, 150, 100}, 1},
        {"right-middle to X = -20 changes nothing", {197, 49}, {{-20, 49}}, {10, 10, 200, 100}, 0},
        {"left-middle to X = 30", {2, 49}, {{30, 49}}, {40, 10, 170, 100}, 1},
        {"left-middle to X = 220 changes nothing", {2, 49}, {{220, 49}}, {10, 10, 200, 100}, 0},
        {"top-left corner", {2, 2}, {{12, 7}}, {22, 17, 188, 93}, 1},
        // Off every handle the drag keeps its zone; entering the bottom-right handle's
        // zone turns it into a corner drag.
        {"right-middle becomes a corner drag",
         {197, 49},
         {{180, 70}, {178, 97}},
         {10, 10, 178, 97},
         2},
        {"a rejected step leaves the drag going",
         {197, 49},
         {{-20, 49}, {250, 49}},
         {10, 10, 250, 100},
         1},
    };
    for (const HandleDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetLeft(10);
        frame->SetTop(10);
        frame->SetWidth(200);
        frame->SetHeight(100);
        steps.clear();
        Hover(c.handle);
        Press(c.handle);
        for (QPoint p : c.drags)
            Drag(p);
        Release(c.drags.back());
        EXPECT_EQ(Bounds(), c.bounds);
        EXPECT_EQ(Kinds(), std::vector<bool>(c.notifications, true));
    }
}

TEST_F(TrackBoxTest, APressDoesNotPickTheZoneAndTheReleaseForgetsIt)
{
    Hover({197, 49});
    Press({197, 49});
    Drag({150, 49});
    Release({150, 49});
    steps.clear();
    // Pressed on the left-middle handle with no hover before it: the drag has no zone
    // until the pointer crosses a handle.
    Press({2, 49});
    Drag({30, 70});
    EXPECT_EQ(Bounds(), QRect(10, 10, 150, 100));
    Drag({2, 49});
    Drag({12, 70});
    Release({12, 70});
    EXPECT_EQ(Bounds(), QRect(24, 10, 136, 100));
    EXPECT_EQ(Kinds(), (std::vector<bool>{true, true}));
}

TEST_F(TrackBoxTest, WithSizingDisabledHandlesDoNothingButMovingWorks)
{
    frame->SetTrackSizeEnable(false);
    Hover({197, 49});
    Press({197, 49});
    Drag({150, 49});
    Drag({300, 200});
    Release({300, 200});
    EXPECT_EQ(Bounds(), QRect(10, 10, 200, 100));
    EXPECT_TRUE(steps.empty());

    Hover({100, 50});
    Press({100, 50});
    Drag({110, 60});
    Release({110, 60});
    EXPECT_EQ(Bounds(), QRect(20, 20, 200, 100));
    EXPECT_EQ(Kinds(), std::vector<bool>{false});
}

TEST_F(TrackBoxTest, GeometryFromCodeTakesAnyValueAndNotifiesNothing)
{
    frame->SetLeft(-50);
    frame->SetTop(5000);
    frame->SetWidth(0);
    frame->SetHeight(-7);
    EXPECT_EQ(Bounds(), QRect(-50, 5000, 0, -7));
    EXPECT_EQ(frame->size(), QSize(0, 0));
    EXPECT_FALSE(parent.grab().isNull());
    frame->SetWidth(30);
    EXPECT_EQ(frame->Height(), -7);
    frame->SetHeight(20);
    EXPECT_EQ(frame->size(), QSize(30, 20));
    // Sizes set through QWidget itself are read back too.
    frame->resize(40, 50);
    EXPECT_EQ(Bounds(), QRect(-50, 5000, 40, 50));
    EXPECT_TRUE(steps.empty());
}

// Through the window, as the platform delivers them: after a press on the frame the
// moves and the release keep coming to it while the pointer is outside it.
TEST_F(TrackBoxTest, DragKeepsGettingEventsOutsideTheFrame)
{
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QWindow* window = parent.windowHandle();

    QTest::mouseMove(window, {60, 50});
    QTest::mousePress(window, Qt::LeftButton, {}, {60, 50}); // frame point (50, 40)
    QTest::mouseMove(window, {390, 290});
    EXPECT_EQ(Bounds(), QRect(340, 250, 200, 100));
    QTest::mouseMove(window, {-30, -20}); // outside the window as well
    EXPECT_EQ(Bounds(), QRect(-80, -60, 200, 100));
    QTest::mouseRelease(window, Qt::LeftButton, {}, {-30, -20});
    QTest::mouseMove(window, {100, 100});
    EXPECT_EQ(Bounds(), QRect(-80, -60, 200, 100));
    EXPECT_EQ(Kinds(), (std::vector<bool>{false, false}));

    steps.clear();
    frame->SetLeft(10);
    frame->SetTop(10);
    QTest::mouseMove(window, {207, 59}); // right-middle handle
    QTest::mousePress(window, Qt::LeftButton, {}, {207, 59});
    QTest::mouseMove(window, {350, 59});
    QTest::mouseRelease(window, Qt::LeftButton, {}, {350, 59});
    EXPECT_EQ(Bounds(), QRect(10, 10, 340, 100));
    EXPECT_EQ(Kinds(), std::vector<bool>{true});
}

enum class Expect { Handle, Line, kBackground };

struct PixelCase {
    QPoint point; // in the frame's coordinates
    Expect expect;
};

// Frame 200 x 100: handles at x 0..4, 97..101, 195..199 and y 0..4, 47..51, 95..99;
// the line runs through x = 2, x = 198, y = 2 and y = 98.
const PixelCase kPixelCases[] = {
    {{0, 0}, Expect::Handle},         {{4, 4}, Expect::Handle},
    {{97, 0}, Expect::Handle},        {{101, 4}, Expect::Handle},
    {{199, 0}, Expect::Handle},       {{195, 51}, Expect::Handle},
    {{199, 99}, Expect::Handle},      {{97, 95}, Expect::Handle},
    {{0, 99}, Expect::Handle},        {{4, 47}, Expect::Handle},
    {{20, 2}, Expect::Line},          {{198, 30}, Expect::Line},
    {{150, 98}, Expect::Line},        {{2, 70}, Expect::Line},
    {{100, 50}, Expect::kBackground}, {{5, 0}, Expect::kBackground},
    {{20, 1}, Expect::kBackground},   {{20, 3}, Expect::kBackground},
    {{199, 30}, Expect::kBackground}, {{3, 70}, Expect::kBackground},
    {{150, 99}, Expect::kBackground}, {{200, 50}, Expect::kBackground},
};

TEST_F(TrackBoxTest, DrawsHandlesAndLineOverTheParent)
{
    const QColor track(0, 0, 255);
    frame->SetTrackColor(track);
    for (bool line : {true, false}) {
        frame->SetTrackLineVisible(line);
        const QImage image = parent.grab().toImage();
        for (const PixelCase& c : kPixelCases) {
            SCOPED_TRACE(testing::Message()
                         << "line " << line << " at " << c.point.x() << ", " << c.point.y());
            const bool drawn = c.expect == Expect::Handle || (line && c.expect == Expect::Line);
            EXPECT_EQ(image.pixelColor(c.point + QPoint(10, 10)), drawn ? track : kBackground);
        }
    }
}

// Rendered at a device pixel ratio, every handle is one whole-device-pixel square of the
// same size, as large on screen as at 1x, and the line is equally thick on all sides; the
// frame sits at an odd logical position so that at 1.5 it starts half-way into a device
// pixel. The hit zones stay in logical coordinates.
TEST(TrackBoxHiDpi, HandlesAndLineSnapToWholeDevicePixels)
{
    const QColor track(0, 0, 255);
    QWidget parent;
    parent.resize(140, 80);
    auto* box = new TTrackBox(&parent);
    box->setGeometry(11, 7, 101, 51);
    box->SetTrackColor(track);

    // Track-coloured pixels within `area` (device pixels): their bounding box.
    const auto paintedBox = [&](const QImage& image, QRect area) {
        QRect found;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && image.pixelColor(x, y) == track)
                    found |= QRect(x, y, 1, 1);
        return found;
    };

    for (const qreal r : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "ratio " << r);
        const auto render = [&](bool line) {
            box->SetTrackLineVisible(line);
            QImage image(QSize(140, 80) * r, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(r);
            image.fill(Qt::white);
            parent.render(&image);
            return image;
        };
        const auto toDevice = [&](QRect logical) {
            const QRectF d(QPointF(logical.topLeft() + box->pos()) * r, QSizeF(logical.size()) * r);
            return d.toAlignedRect();
        };

        const QImage handles = render(false);
        const int expected = qRound(TrackGeometry::kHandleSize * r);
        QSize first;
        for (int zone = 0; zone < TrackGeometry::kZoneCount; ++zone) {
            SCOPED_TRACE(testing::Message() << "handle " << zone);
            const QRect square = TrackGeometry::HandleSquare(zone, 101, 51);
            const QRect painted = paintedBox(handles, toDevice(square.adjusted(-2, -2, 2, 2)));
            ASSERT_FALSE(painted.isEmpty());
            EXPECT_NEAR(painted.width(), expected, 1);
            EXPECT_EQ(painted.width(), painted.height());
            EXPECT_TRUE(painted.intersects(toDevice(square)));
            if (zone == 0)
                first = painted.size();
            EXPECT_EQ(painted.size(), first);
        }

        // Line thickness on each side, away from the handles.
        const QImage lined = render(true);
        const int thick = qRound(r);
        EXPECT_EQ(paintedBox(lined, toDevice(QRect(25, 0, 1, 5))).height(), thick);  // top
        EXPECT_EQ(paintedBox(lined, toDevice(QRect(25, 46, 1, 5))).height(), thick); // bottom
        EXPECT_EQ(paintedBox(lined, toDevice(QRect(0, 12, 5, 1))).width(), thick);   // left
        EXPECT_EQ(paintedBox(lined, toDevice(QRect(96, 12, 5, 1))).width(), thick);  // right
        EXPECT_EQ(paintedBox(lined, toDevice(QRect(20, 10, 60, 30))),
                  QRect()); // inside stays clear

        // Hit zones answer in logical coordinates whatever the ratio: the far edge of the
        // bottom-right zone is one pixel past its square, and one more is outside.
        for (const auto& [point, cursor] : {std::pair{QPoint(101, 51), Qt::SizeFDiagCursor},
                                            std::pair{QPoint(48, 5), Qt::SizeVerCursor},
                                            std::pair{QPoint(102, 51), Qt::ArrowCursor},
                                            std::pair{QPoint(40, 20), Qt::ArrowCursor}}) {
            QMouseEvent move(QEvent::MouseMove, point, box->mapToGlobal(QPointF(point)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(box, &move);
            EXPECT_EQ(box->cursor().shape(), cursor) << point.x() << ", " << point.y();
        }
    }
}

class PaintCountingTrackBox : public TTrackBox {
public:
    using TTrackBox::TTrackBox;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TTrackBox::paintEvent(event);
    }
};

TEST(TrackBoxRepaint, OnlyARealChangeRepaints)
{
    QWidget parent;
    parent.resize(200, 200);
    auto* box = new PaintCountingTrackBox(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::qWait(20);
    box->paints = 0;

    box->SetTrackColor(Qt::black);
    box->SetTrackLineVisible(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->paints, 0);

    box->SetTrackColor(Qt::red);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->paints > 0; }));
    EXPECT_EQ(parent.grab().toImage().pixelColor(1, 1), QColor(Qt::red));

    box->paints = 0;
    box->SetTrackLineVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->paints > 0; }));
}

} // namespace
