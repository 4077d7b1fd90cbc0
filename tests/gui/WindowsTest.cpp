// The main window on a real desktop: the wheel, the mouse, the number boxes' widths,
// the tool bar at any width, placement, and question boxes above the display window.
#include "controls/SpinEdit.h"
#include "controls/TrackBox.h"
#include "gui/toolbar/SizePresetBox.h"
#include "gui/toolbar/ToolButton.h"
#include "gui/views/ImageView.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/Form3.h"
#include "tests/gui/AppFixture.h"
#include "tests/gui/MouseEvents.h"

#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>

namespace {

void SendWheel(QWidget* target, QPoint angleDelta, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF pos(10, 10);
    QWheelEvent event(pos, QPointF(target->mapToGlobal(pos.toPoint())), QPoint(), angleDelta,
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

using Windows = AppFixture;

TEST_F(Windows, WheelScrollsSidewaysForSidewaysMotionAndWithShift)
{
    TScrollBox* box = form1->ScrollBox1;
    box->SetHorzRange(3000);
    box->SetVertRange(2000);
    struct Case {
        const char* what;
        QPoint delta;
        Qt::KeyboardModifiers modifiers;
        QPoint move; // of the horizontal and the vertical position
    };
    const Case cases[] = {
        {"wheel away", {0, 120}, {}, {0, -30}},
        {"wheel towards", {0, -120}, {}, {0, 30}},
        {"vertical delta 0", {0, 0}, {}, {0, 30}},
        {"tilt left", {120, 0}, {}, {-30, 0}},
        {"tilt right", {-120, 0}, {}, {30, 0}},
        {"sideways swipe, a little vertical", {-37, 4}, {}, {30, 0}},
        {"mostly vertical swipe", {5, -40}, {}, {0, 30}},
        {"Shift + wheel away", {0, 120}, Qt::ShiftModifier, {-30, 0}},
        {"Shift + wheel towards", {0, -120}, Qt::ShiftModifier, {30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetHorzPosition(300);
        box->SetVertPosition(300);
        SendWheel(form1->Image1, c.delta, c.modifiers);
        EXPECT_EQ(QPoint(box->HorzPosition(), box->VertPosition()), QPoint(300, 300) + c.move);
    }
    // Sideways at the left edge stays within the range.
    box->SetHorzPosition(10);
    SendWheel(form1->TrackBox1, {120, 0});
    EXPECT_EQ(box->HorzPosition(), 0);
}

TEST_F(Windows, OnlyTheLeftButtonsDoubleClickMovesTheFrame)
{
    TTrackBox* frame = form1->TrackBox1;
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        DoubleClick(form1->Image1, button, QPoint(700, 300));
        EXPECT_EQ(QPoint(frame->Left(), frame->Top()), QPoint(40, 16)) << button;
    }
    DoubleClick(form1->Image1, Qt::LeftButton, QPoint(700, 300));
    EXPECT_EQ(QPoint(frame->Left(), frame->Top()), QPoint(0, 0));
}

// The text area of a box holds its largest value whole.
void ExpectShowsWhole(TSpinEdit* edit, const QString& largest)
{
    QLineEdit* line = edit->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    const int needed = line->fontMetrics().horizontalAdvance(largest) + 2 * 2 + 1;
    EXPECT_LE(needed, line->contentsRect().width()) << edit->objectName().toStdString();
}

TEST_F(Windows, NumberBoxesShowTheirLargestValueWholeInAnyFont)
{
    for (int pixelSize : {0, 17}) {
        SCOPED_TRACE(pixelSize);
        const QFont normal = QApplication::font();
        if (pixelSize) {
            QFont large = normal;
            large.setPixelSize(pixelSize);
            QApplication::setFont(large);
            RestartWindows();
        }
        ExpectShowsWhole(form1->SpinEdit1, QStringLiteral("65500"));
        ExpectShowsWhole(form1->SpinEdit2, QStringLiteral("65500"));
        ExpectShowsWhole(form1->SpinEdit3, QStringLiteral("999"));
        ExpectShowsWhole(form1->SpinEdit4, QStringLiteral("999"));
        ExpectShowsWhole(form1->SpinEdit5, QStringLiteral("998001"));
        ExpectShowsWhole(form1->SpinEdit5, QStringLiteral("9999999"));
        QApplication::setFont(normal);
    }
}

} // namespace

namespace {

TEST_F(Windows, EveryCommandCanBeClickedAtTheNarrowestWidth)
{
    form1->resize(120, 415);
    QApplication::processEvents();
    ASSERT_GT(form1->width(), 120);
    QToolBar* bar = form1->ToolBar1;
    for (QWidget* item : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<TToolButton*>(item) && !qobject_cast<TSpinEdit*>(item) &&
            !qobject_cast<TSizePresetBox*>(item))
            continue;
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(QRect(QPoint(), form1->size())
                        .contains(QRect(item->mapTo(form1.get(), QPoint()), item->size())));
    }
    // The last command, clicked where it shows.
    QTest::mouseClick(form1->ToolButton8, Qt::LeftButton);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Boxes[0].Text.contains(QStringLiteral("ver.")));
}

} // namespace

#include "gui/support/WindowPlacement.h"

#include <QFile>
#include <QScreen>

namespace {

TEST(WindowPlacement, FramesOffTheScreensArePulledOntoTheOneHoldingMostOfThem)
{
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QList<QRect> two{left, right};
    struct Case {
        const char* what;
        QRect frame;
        QList<QRect> screens;
        QRect fitted;
    };
    const Case cases[] = {
        {"inside: kept", {100, 100, 800, 600}, two, {100, 100, 800, 600}},
        {"across both screens: kept", {1500, 100, 800, 600}, two, {1500, 100, 800, 600}},
        {"title bar above the top", {100, -20, 800, 600}, two, {100, 0, 800, 600}},
        {"mostly on the right screen, below it", {2000, 900, 800, 600}, two, {2000, 424, 800, 600}},
        {"on a monitor unplugged to the right", {3400, 200, 800, 600}, two, {2400, 200, 800, 600}},
        {"far to the left", {-5000, 300, 800, 600}, two, {0, 300, 800, 600}},
        {"larger than the screen it is on", {1900, -50, 1500, 1200}, two, {1920, 0, 1280, 1024}},
        {"screen not at the origin (a panel on top)",
         {0, 0, 800, 600},
         {{0, 30, 1920, 1050}},
         {0, 30, 800, 600}},
        {"no screens known", {-5000, 0, 10, 10}, {}, {-5000, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitFrameOnScreens(c.frame, c.screens), c.fitted);
    }
}

TEST(WindowPlacement, NewWindowsOpenBesideTheMainWindowWhereThereIsRoom)
{
    const QRect screen(0, 30, 1600, 970);
    const QRect main(0, 30, 800, 450);
    const QRect kToolBar(0, 55, 1600, 40);
    const struct {
        const char* what;
        QRect main;
        QSize frame;
        QRect placed;
        QList<QRect> keepClear{};
    } cases[] = {
        {"to the right", main, {600, 400}, {808, 30, 600, 400}},
        {"below when too wide for the right", main, {900, 400}, {0, 488, 900, 400}},
        {"to the left of a tall main window on the right",
         {800, 30, 800, 600},
         {700, 500},
         {92, 30, 700, 500}},
        {"above a main window at the bottom", {0, 550, 1600, 450}, {600, 400}, {0, 142, 600, 400}},
        // No side has room: on the screen, covering as little of the main window as it can.
        {"too large for any side", main, {1200, 800}, {400, 200, 1200, 800}},
        {"larger than the screen", main, {2000, 1200}, {0, 30, 1600, 970}},
        // Clear of the main window's tool bar and of the program's other windows first.
        {"beside, clear of another window on the right",
         main,
         {600, 400},
         {0, 488, 600, 400},
         {{808, 30, 600, 400}}},
        {"over a maximised main window, below its tool bar",
         screen,
         {600, 400},
         {0, 600, 600, 400},
         {kToolBar}},
        {"and beside the overview in the lower corner",
         screen,
         {600, 400},
         {1000, 600, 600, 400},
         {kToolBar, {0, 560, 700, 440}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = PlaceBeside(c.frame, c.main, screen, c.keepClear);
        EXPECT_EQ(placed, c.placed);
        EXPECT_TRUE(screen.contains(placed));
    }
}

// A banner larger than the screen is shown scaled down in a window that fits on the
// screen, and the caption says so; the banner itself stays whole.
TEST_F(Windows, ABannerLargerThanTheScreenIsShownScaledOnTheScreen)
{
    QImage picture(5000, 4000, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    Load(picture);
    const QRect screen = form3->screen()->availableGeometry();
    const struct {
        const char* what;
        QSize banner;
        bool scaled;
    } cases[] = {
        {"larger", screen.size() * 2, true},
        {"small", {300, 100}, false},
        {"larger again", screen.size() + QSize(0, 300), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form1->SpinEdit1->SetValue(c.banner.width());
        form1->SpinEdit2->SetValue(c.banner.height());
        form1->ToolButton3->click();
        QApplication::processEvents();
        ASSERT_TRUE(form3->isVisible());
        EXPECT_EQ(form1->Commands().CurrentBanner().Size(), c.banner);
        EXPECT_TRUE(screen.contains(form3->frameGeometry())) << form3->frameGeometry().x();
        if (c.scaled) {
            const int percent = int(form3->Image1->Scale() * 100);
            EXPECT_LT(percent, 100);
            EXPECT_EQ(form3->windowTitle(), QStringLiteral("画像表示 - 縮小表示 %1%").arg(percent));
        } else {
            EXPECT_EQ(form3->Image1->Scale(), 1.0);
            EXPECT_EQ(form3->windowTitle(), QStringLiteral("画像表示"));
            EXPECT_EQ(form3->size(), c.banner);
        }
    }
}

TEST_F(Windows, FirstStartPutsTheWholeFrameAtTheDesignOrigin)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form1->frameGeometry().topLeft(), screen.topLeft());
    EXPECT_GT(form1->geometry().top(), form1->frameGeometry().top()); // the title bar shows
}

TEST_F(Windows, RestoredBoundsOffTheScreenComeBackOntoIt)
{
    // As a monitor unplugged since the last run would leave them; the main window as wide
    // as its tool bar at least.
    const int width = std::max(900, form1->minimumWidth());
    form1->setGeometry(5000, 3000, width, 420);
    form3->setGeometry(-900, 40, 4000, 3000);
    bool canClose = false;
    form1->FormCloseQuery(canClose);
    RestartWindows();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* window :
         {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(form3.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << ", " << frame.y();
        EXPECT_LE(frame.height(), screen.height());
        EXPECT_LE(frame.right(), screen.right());
    }
    // A size that fits is kept.
    EXPECT_EQ(form1->size(), QSize(width, 420));
}

} // namespace

#include "gui/support/ErrorDisplay.h"

#include <QMessageBox>
#include <QTimer>
#include <QWindow>

namespace {

// The display window is a tool window of the main window: above it, and only above it,
// not a window that stays above every other (dialogs, other programs).
TEST_F(Windows, TheDisplayWindowStaysAboveTheMainWindowOnly)
{
    form1->ToolButton3->click();
    ASSERT_TRUE(form3->isVisible());
    EXPECT_EQ(form3->windowType(), Qt::Tool);
    EXPECT_FALSE(form3->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(form3->windowHandle(), nullptr);
    EXPECT_EQ(form3->windowHandle()->transientParent(), form1->windowHandle());
    // Shown again after a hide, it is still the main window's.
    form3->hide();
    form1->ToolButton9->click();
    EXPECT_EQ(form3->windowHandle()->transientParent(), form1->windowHandle());
}

// Every box, whichever window asks, opens above the display window standing over the
// middle of the main window: shown, owned by one of the program's windows (so that the
// window system keeps it above them, not above other programs), and active with the
// keyboard focus in it.
TEST_F(Windows, BoxesShowAboveTheDisplayWindowStandingOverTheMainWindow)
{
    form1->ToolButton3->click(); // a stored banner: the display window shows it
    ASSERT_TRUE(form3->isVisible());
    form3->move(form1->frameGeometry().center() - form3->rect().center());
    QApplication::processEvents();
    SetMessageBoxHook({});

    struct Seen {
        QString text;
        bool visible = false;
        bool aboveTheDisplay = false;
        bool active = false;
    };
    std::vector<Seen> seen;
    QTimer poll;
    int waited = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const bool active =
            QApplication::activeWindow() == box && box->isAncestorOf(QApplication::focusWidget());
        // The window system may take a moment to hand the focus over.
        if (!active && ++waited < 50)
            return;
        waited = 0;
        const QWindow* owner =
            box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        const bool ours = owner == form1->windowHandle() || owner == form3->windowHandle();
        seen.push_back({box->text(), box->isVisible(),
                        ours && !box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), active});
        box->close();
    });
    poll.start(10);
    form3->activateWindow();      // asked while the display window has the focus, too
    form1->ToolButton14->click(); // a question
    form1->ToolButton8->click();  // a plain box
    Guarded([] { throw std::runtime_error("書き込みに失敗しました"); }); // the error display
    poll.stop();

    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.text.toStdString());
        EXPECT_TRUE(s.visible);
        EXPECT_TRUE(s.aboveTheDisplay);
        EXPECT_TRUE(s.active);
    }
    EXPECT_EQ(form1->Banners().Count(), 1); // the closed question answered nothing
}

} // namespace
