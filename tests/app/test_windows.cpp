// The main window on a real desktop: the wheel, the mouse, the number boxes' widths,
// the tool bar at any width, placement, and question boxes above the display window.
#include "AppFixture.h"
#include "ImageView.h"
#include "ScrollBox.h"
#include "SpinEdit.h"
#include "ToolButton.h"
#include "TrackBox.h"

#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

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
        QTest::mouseDClick(form1->Image1, button, {}, QPoint(700, 300));
        EXPECT_EQ(QPoint(frame->Left(), frame->Top()), QPoint(40, 16)) << button;
    }
    QTest::mouseDClick(form1->Image1, Qt::LeftButton, {}, QPoint(700, 300));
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
        if (!qobject_cast<TToolButton*>(item) && !qobject_cast<TSpinEdit*>(item))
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
