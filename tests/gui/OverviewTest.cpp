// The overview window, finding the frame and auto-scrolling, in the real main window.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/mainwindow/AutoScroll.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/OverviewForm.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/MouseEvents.h"

#include <QFile>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <ostream>
#include <vector>

void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

namespace {

const QColor kGrey(128, 128, 128);

QImage Filled(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The main window with a picture loaded and the overview open at a known size.
class Overview : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QObject::connect(form1->TrackBox1, &TTrackBox::OnTrackChange,
                         [this](QObject*, bool szf) { Steps.push_back(szf); });
    }

    // Opens the overview with its picture area exactly `area`.
    TOverviewView* Open(QSize area)
    {
        form1->tbOverview->click();
        TOverviewForm* overview = form1->Overview();
        overview->resize(area);
        QApplication::processEvents();
        EXPECT_TRUE(overview->isVisible());
        EXPECT_EQ(overview->View->size(), area);
        return overview->View;
    }

    TScrollBox* View() const { return form1->ScrollBox1; }
    QSize ViewSize() const { return View()->Client()->size(); }
    QPoint ScrollPos() const { return {View()->HorzPosition(), View()->VertPosition()}; }
    // The frame in picture coordinates.
    QRect Frame() const { return form1->Frame().FramePictureRect(); }
    void PlaceFrame(QPoint picturePoint)
    {
        form1->Frame().SetFramePictureRect(
            QRect(picturePoint, form1->Frame().FramePictureRect().size()));
    }

    std::vector<bool> Steps;
};

TEST_F(Overview, PressAndDragScrollTheViewCentredOnThePoint)
{
    Load(Filled({6000, 4000}, kGrey));
    TOverviewView* ov = Open({300, 200}); // 20 picture pixels per overview pixel
    const QSize view = ViewSize();
    PlaceFrame({0, 0});

    SendMouse(ov, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton);
    EXPECT_EQ(ScrollPos(), QPoint(3000, 2000) - QPoint(view.width() / 2, view.height() / 2));
    SendMouse(ov, QEvent::MouseMove, {200, 150}, Qt::LeftButton);
    EXPECT_EQ(ScrollPos(), QPoint(4000, 3000) - QPoint(view.width() / 2, view.height() / 2));
    // Past the picture's corner the scroll bars stop at their ends.
    SendMouse(ov, QEvent::MouseMove, {299, 199}, Qt::LeftButton);
    EXPECT_EQ(ScrollPos(), QPoint(6000, 4000) - QPoint(view.width(), view.height()));
    SendMouse(ov, QEvent::MouseButtonRelease, {299, 199}, Qt::NoButton);
    SendMouse(ov, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(ScrollPos(), QPoint(6000, 4000) - QPoint(view.width(), view.height()));
    // Scrolling never touches the frame's place on the picture, and notifies nothing.
    EXPECT_EQ(Frame().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(Steps.empty());
    // The overview shows the part now visible.
    EXPECT_EQ(ov->VisibleOverviewRect(),
              ov->Mapping().ToOverview(QRect(ScrollPos(), view) & QRect(0, 0, 6000, 4000)));
}

TEST_F(Overview, DraggingTheFrameRectangleMovesTheFrameByMoveSteps)
{
    Load(Filled({6000, 4000}, kGrey));
    TOverviewView* ov = Open({300, 200});
    PlaceFrame({1000, 600}); // 600 x 200: overview (50, 30) to (80, 40)
    const QPoint scrollBefore = ScrollPos();
    const QPoint press = ov->FrameOverviewRect().center();
    ASSERT_EQ(ov->FrameOverviewRect(), QRect(50, 30, 30, 10));
    int sizeChanges = 0;
    QObject::connect(form1->SpinEdit1, &TSpinEdit::OnChange, [&](QObject*) { ++sizeChanges; });

    SendMouse(ov, QEvent::MouseButtonPress, press, Qt::LeftButton);
    EXPECT_EQ(ScrollPos(), scrollBefore) << "a press on the frame does not scroll";
    SendMouse(ov, QEvent::MouseMove, press + QPoint(10, 5), Qt::LeftButton);
    EXPECT_EQ(Frame(), QRect(1200, 700, 600, 200));
    // Far across the picture: the main view follows so that the frame stays in sight.
    SendMouse(ov, QEvent::MouseMove, press + QPoint(200, 140), Qt::LeftButton);
    EXPECT_EQ(Frame(), QRect(5000, 3400, 600, 200));
    EXPECT_TRUE(QRect(ScrollPos(), ViewSize()).contains(Frame()));
    // Back to the pressed point: exactly where it started.
    SendMouse(ov, QEvent::MouseMove, press, Qt::LeftButton);
    EXPECT_EQ(Frame(), QRect(1000, 600, 600, 200));
    SendMouse(ov, QEvent::MouseButtonRelease, press, Qt::NoButton);
    SendMouse(ov, QEvent::MouseMove, press + QPoint(30, 30), Qt::NoButton);
    EXPECT_EQ(Frame(), QRect(1000, 600, 600, 200)) << "the release ended the drag";

    // Moves of the frame model, not drag steps of its widget; the size and so the boxes stay.
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(sizeChanges, 0);
    EXPECT_EQ(form1->SpinEdit1->Value(), 600);
    EXPECT_EQ(ov->FrameOverviewRect(), QRect(50, 30, 30, 10));
}

TEST_F(Overview, FollowsScrollingFrameChangesAndNewPicturesScalingOnlyWhenNeeded)
{
    Load(Filled({6000, 4000}, kGrey));
    TOverviewView* ov = Open({300, 200});
    EXPECT_EQ(ov->ScaleCount(), 1);
    PlaceFrame({0, 0});
    QApplication::processEvents();

    View()->SetHorzPosition(2000);
    EXPECT_EQ(ov->VisibleOverviewRect().left(), 100);
    // The frame moved with the content: still at the picture's origin.
    EXPECT_EQ(ov->FrameOverviewRect().topLeft(), QPoint(0, 0));
    form1->SpinEdit1->SetValue(1200); // a resize through the size box
    EXPECT_EQ(ov->FrameOverviewRect().size(), QSize(60, 10));
    form1->TrackBox1->SetTrackColor(Qt::red);
    View()->SetVertPosition(100);
    QApplication::processEvents();
    EXPECT_EQ(ov->ScaleCount(), 1) << "scrolling and frame changes reuse the scaled picture";

    // A window of a new size, then a new picture, each scale once more.
    form1->Overview()->resize(450, 300);
    QApplication::processEvents();
    EXPECT_EQ(ov->ScaleCount(), 2);
    Load(Filled({1000, 3000}, Qt::blue));
    QApplication::processEvents();
    EXPECT_EQ(ov->ScaleCount(), 3);
    EXPECT_EQ(ov->Mapping().ImageRect(), QRect(175, 0, 100, 300));
    EXPECT_EQ(ov->grab().toImage().pixelColor(225, 150), QColor(Qt::blue));
}

TEST_F(Overview, GrabShowsTheVisibleAreaAndTheFrameInItsColour)
{
    Load(Filled({2400, 1600}, kGrey));
    TOverviewView* ov = Open({300, 200}); // an eighth
    View()->SetHorzPosition(0);
    View()->SetVertPosition(0);
    PlaceFrame({800, 800});
    form1->SpinEdit1->SetValue(400);
    form1->SpinEdit2->SetValue(200);
    form1->TrackBox1->SetTrackColor(Qt::red);
    QApplication::processEvents();
    const QImage shot = ov->grab().toImage();
    const QRect visible = ov->VisibleOverviewRect();
    ASSERT_EQ(visible, ov->Mapping().ToOverview(QRect(QPoint(0, 0), ViewSize())));
    ASSERT_EQ(ov->FrameOverviewRect(), QRect(100, 100, 50, 25));

    const auto at = [&](int x, int y) { return shot.pixelColor(x, y); };
    // The visible part: black outline, white inside it, the picture further in and out.
    const int midY = visible.center().y();
    EXPECT_EQ(at(visible.right(), midY), QColor(Qt::black));
    EXPECT_EQ(at(visible.right() - 1, midY), QColor(Qt::white));
    EXPECT_EQ(at(visible.right() - 2, midY), kGrey);
    EXPECT_EQ(at(visible.right() + 1, midY), kGrey);
    EXPECT_EQ(at(20, visible.bottom()), QColor(Qt::black));
    EXPECT_EQ(at(20, visible.bottom() + 1), kGrey);
    // The frame: two pixels of its colour on each side, the picture inside and outside.
    for (const QPoint p : {QPoint(100, 112), QPoint(101, 112), QPoint(149, 112), QPoint(148, 112),
                           QPoint(125, 100), QPoint(125, 101), QPoint(125, 124), QPoint(125, 123)})
        EXPECT_EQ(at(p.x(), p.y()), QColor(Qt::red)) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(99, 112), QPoint(102, 112), QPoint(150, 112), QPoint(125, 112),
                           QPoint(125, 125), QPoint(250, 190)})
        EXPECT_EQ(at(p.x(), p.y()), kGrey) << p.x() << "," << p.y();

    // A moved frame leaves no trace of its old rectangle.
    form1->Frame().SetFramePictureRect(form1->Frame().FramePictureRect().translated(800, 0));
    QApplication::processEvents();
    const QImage after = ov->grab().toImage();
    EXPECT_EQ(after.pixelColor(100, 112), kGrey);
    EXPECT_EQ(after.pixelColor(200, 112), QColor(Qt::red));
}

// A picture one pixel across still shows: a line of one pixel, not the bare backdrop.
TEST_F(Overview, APictureOnePixelAcrossShowsAsALine)
{
    for (const QSize picture : {QSize(1, 5000), QSize(5000, 1)}) {
        SCOPED_TRACE(picture.width());
        Load(Filled(picture, Qt::red));
        TOverviewView* ov = Open({300, 200});
        const QRect image = ov->Mapping().ImageRect();
        ASSERT_EQ(image.size(), picture.width() == 1 ? QSize(1, 200) : QSize(300, 1));
        const QImage shot = ov->grab().toImage();
        // Away from the outline of the visible part, at the far end of the picture.
        EXPECT_EQ(shot.pixelColor(image.right(), image.bottom()), QColor(Qt::red));
        const QPoint beside = picture.width() == 1 ? QPoint(image.right() + 1, image.bottom())
                                                   : QPoint(image.right(), image.bottom() + 1);
        EXPECT_NE(shot.pixelColor(beside), QColor(Qt::red));
    }
}

TEST_F(Overview, FindFrameScrollsAFarFrameIntoTheMiddleOfTheView)
{
    Load(Filled({6000, 4000}, kGrey));
    const QSize view = ViewSize();
    PlaceFrame({4000, 3000}); // 600 x 200, far off the visible part
    form1->tbFindFrame->click();
    EXPECT_EQ(ScrollPos(),
              QPoint(4000 - (view.width() - 600) / 2, 3000 - (view.height() - 200) / 2));
    EXPECT_EQ(Frame(), QRect(4000, 3000, 600, 200)) << "the frame stays on the picture";

    // The Home key does the same, unless a size box has the focus (Home edits its text).
    View()->SetHorzPosition(0);
    View()->SetVertPosition(0);
    // The key is the window's shortcut: the window must be the active one, which an
    // activation request alone does not make it at once on every platform.
    QApplication::setActiveWindow(form1.get());
    form1->setFocus();
    QTest::keyClick(form1.get(), Qt::Key_Home);
    EXPECT_EQ(ScrollPos(),
              QPoint(4000 - (view.width() - 600) / 2, 3000 - (view.height() - 200) / 2));

    // A frame left beyond the picture cannot be scrolled to: it is brought into the view.
    PlaceFrame({-9000, 200});
    form1->tbFindFrame->click();
    EXPECT_EQ(ScrollPos().x(), 0);
    EXPECT_EQ(form1->TrackBox1->Left(), (view.width() - 600) / 2);
    EXPECT_TRUE(Steps.empty()) << "finding the frame is no drag step";
}

TEST_F(Overview, DraggingTheFramePastTheEdgeScrollsAlong)
{
    Load(Filled({6000, 4000}, kGrey));
    TTrackBox* frame = form1->TrackBox1;
    QWidget* client = View()->Client();
    PlaceFrame({100, 100});
    const QRect start = Frame();
    const QPoint grip(300, 100); // inside the frame, on no handle

    // Through the window system's path, as the pointer gives them: the press on the frame,
    // then moves anywhere in the window, which the frame gets while the button is held.
    QWindow* window = form1->windowHandle();
    const auto inWindow = [&](QPoint inClient) { return client->mapTo(form1.get(), inClient); };
    QTest::mousePress(window, Qt::LeftButton, {}, frame->mapTo(form1.get(), grip));
    // Just inside the right edge: no scrolling.
    QTest::mouseMove(window, inWindow(QPoint(client->width() - 5, 150)));
    QTest::qWait(120);
    EXPECT_EQ(ScrollPos(), QPoint(0, 0));
    // Past the edge: the view scrolls, and the pressed point stays under the pointer.
    QSignalSpy scrolls(View()->horizontalScrollBar(), &QScrollBar::valueChanged);
    const QPoint nearEdge(client->width() + 8, 150);
    QTest::mouseMove(window, inWindow(nearEdge));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrolls.count() >= 3; }, 3000));
    EXPECT_EQ(View()->VertPosition(), 0);
    EXPECT_EQ(frame->mapFromGlobal(client->mapToGlobal(nearEdge)), grip);
    EXPECT_EQ(Frame().topLeft(), ScrollPos() + nearEdge - grip);
    EXPECT_EQ(Frame().size(), start.size());

    // Further past the edge, each tick scrolls further.
    const auto lastStep = [&] {
        const int n = int(scrolls.count());
        return scrolls.at(n - 1).at(0).toInt() - scrolls.at(n - 2).at(0).toInt();
    };
    const int nearStep = lastStep();
    EXPECT_GT(nearStep, 0);
    const QPoint farPast(client->width() + 100, 150);
    QTest::mouseMove(window, inWindow(farPast));
    const int seen = int(scrolls.count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scrolls.count() >= seen + 2; }, 3000));
    EXPECT_GT(lastStep(), nearStep);
    EXPECT_EQ(Frame().topLeft(), ScrollPos() + farPast - grip);

    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(farPast));
    const QPoint released = ScrollPos();
    QTest::qWait(120);
    EXPECT_EQ(ScrollPos(), released) << "the release stops the scrolling";
    for (const bool szf : Steps)
        EXPECT_FALSE(szf);
    EXPECT_GT(Steps.size(), 4u);
}

// Dragged past the view's edge, the frame goes with the pointer as far as the picture's
// edge and stops there, however far the pointer and the scrolling go on.
TEST_F(Overview, AutoScrollStopsTheFrameAtThePictureEdge)
{
    const QSize picture(1500, 1200);
    Load(Filled(picture, kGrey));
    TTrackBox* frame = form1->TrackBox1;
    ASSERT_EQ(QSize(frame->Width(), frame->Height()), QSize(600, 200));
    QWidget* client = View()->Client();
    QScrollBar* horz = View()->horizontalScrollBar();
    QScrollBar* vert = View()->verticalScrollBar();
    // Sent to the frame, as the window system sends a held button's moves wherever the
    // pointer goes.
    const auto send = [&](QEvent::Type type, QPoint inClient) {
        SendMouse(frame, type, frame->mapFrom(client, inClient), Qt::LeftButton);
    };
    const QPoint grip(300, 100);
    const int pastRight = client->width() + 150;
    const int pastBottom = client->height() + 150;
    const struct {
        const char* name;
        QPoint pointer; // in the view, past one of its edges
        QPoint away;    // further out from that edge
        QPoint stopped; // the frame's top-left corner on the picture
        bool scrolls;   // the view has room to scroll that way
    } cases[] = {
        {"right", {pastRight, 150}, {100, 0}, {900, 50}, true},
        {"down", {400, pastBottom}, {0, 100}, {100, 1000}, true},
        {"left", {-150, 150}, {-100, 0}, {0, 50}, false},
        {"up", {400, -150}, {0, -100}, {100, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View()->SetHorzPosition(0);
        View()->SetVertPosition(0);
        PlaceFrame({100, 100});
        send(QEvent::MouseButtonPress, frame->mapTo(client, grip));
        send(QEvent::MouseMove, c.pointer);
        if (c.scrolls) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return horz->value() == horz->maximum() || vert->value() == vert->maximum();
                },
                30000));
        }
        // Further ticks, and the pointer further out, leave it there.
        QTest::qWait(4 * TAutoScroller::TickMs);
        EXPECT_EQ(Frame().topLeft(), c.stopped);
        send(QEvent::MouseMove, c.pointer + c.away);
        QTest::qWait(4 * TAutoScroller::TickMs);
        EXPECT_EQ(Frame().topLeft(), c.stopped);
        EXPECT_EQ(Frame().size(), QSize(600, 200));
        SendMouse(frame, QEvent::MouseButtonRelease, frame->mapFrom(client, c.pointer + c.away),
                  Qt::NoButton);
    }
}

TEST_F(Overview, FirstOpeningTakesAQuarterOfTheScreenAndBoundsAreKept)
{
    // A settings file of an older version: three windows' bounds and no overview.
    StopWindows();
    {
        QFile file(SettingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Form1.Pos=10\t20\t800\t450\r\nForm2.Pos=30\t40\t500\t300\r\n"
                   "Form3.Pos=50\t60\t400\t200\t#_KWDivKeyValues_#\t\t#_KWDivMultiLine_#\t"
                   "\t#_KWDivComponent_#\t\r\n");
    }
    StartWindows();
    Load(Filled({3000, 1000}, kGrey));
    form1->tbOverview->click();
    TOverviewForm* overview = form1->Overview();
    const QSize screen = overview->screen()->availableGeometry().size();
    const QSize expected = QSize(3000, 1000).scaled(screen / 2, Qt::KeepAspectRatio);
    EXPECT_EQ(overview->size(), expected);
    EXPECT_EQ(overview->windowTitle(), QStringLiteral("全体表示"));

    overview->setGeometry(70, 80, 360, 240);
    ASSERT_TRUE(form1->close());
    StopWindows();
    QFile file(SettingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\r\nFormOverview.Pos=70\t80\t360\t240\t"));
    StartWindows();
    form1->tbOverview->click();
    EXPECT_EQ(form1->Overview()->geometry(), QRect(70, 80, 360, 240));
}

} // namespace
