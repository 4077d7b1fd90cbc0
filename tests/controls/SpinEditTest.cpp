// The spin edit's rules: reading, setting with clamping, stepping, typing and
// clamping on focus loss, each with the number of change events it fires.
#include "controls/SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

struct Box {
    Box(int min, int max, const QString& text)
    {
        edit.SetMinValue(min);
        edit.SetMaxValue(max);
        edit.SetText(text);
        QObject::connect(&edit, &TSpinEdit::OnChange, [this](QObject* sender) {
            EXPECT_EQ(sender, &edit);
            ++changes;
        });
    }
    TSpinEdit edit;
    int changes = 0;
};

// Clicks the spin box's up arrow with the mouse, the box at its preferred size.
void ClickUpArrow(TSpinEdit& edit)
{
    edit.resize(edit.sizeHint());
    QStyleOptionSpinBox option;
    option.initFrom(&edit);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QPoint up = edit.style()
                          ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &edit)
                          .center();
    QTest::mouseClick(&edit, Qt::LeftButton, {}, up);
}

struct RuleCase {
    const char* name;
    int min;
    int max;
    const char* start;
    std::function<void(TSpinEdit&)> act;
    const char* text;
    int value;
    int changes;
};

const RuleCase kRuleCases[] = {
    {"unbounded set is not clamped", 0, 0, "600", [](TSpinEdit& e) { e.SetValue(-5); }, "-5", -5,
     1},
    {"unbounded set large", 0, 0, "600", [](TSpinEdit& e) { e.SetValue(100000); }, "100000", 100000,
     1},
    {"set clamps to max", 2, 999, "2", [](TSpinEdit& e) { e.SetValue(5000); }, "999", 999, 1},
    {"set clamps to min, text unchanged: no event", 2, 999, "2",
     [](TSpinEdit& e) { e.SetValue(-3); }, "2", 2, 0},
    {"set same value: no event", 2, 999, "7", [](TSpinEdit& e) { e.SetValue(7); }, "7", 7, 0},
    {"min above max: below min gives min", 1, 0, "3", [](TSpinEdit& e) { e.SetValue(0); }, "1", 1,
     1},
    {"min above max: below min wins", 5, 1, "9", [](TSpinEdit& e) { e.SetValue(3); }, "5", 5, 1},
    {"equal bounds other than 0 do not clamp", 1, 1, "1", [](TSpinEdit& e) { e.SetValue(9); }, "9",
     9, 1},
    {"non-integer text reads as min", 2, 999, "5", [](TSpinEdit& e) { e.SetText("abc"); }, "abc", 2,
     1},
    {"empty text reads as min", 0, 0, "600", [](TSpinEdit& e) { e.SetText(""); }, "", 0, 1},
    {"too large for int reads as min", 2, 999, "5", [](TSpinEdit& e) { e.SetText("99999999999"); },
     "99999999999", 2, 1},
    {"set text is not clamped", 2, 999, "5", [](TSpinEdit& e) { e.SetText("5000"); }, "5000", 5000,
     1},
    {"set same text: no event", 2, 999, "5", [](TSpinEdit& e) { e.SetText("5"); }, "5", 5, 0},
    {"bounds are stored without clamping", 0, 0, "5000",
     [](TSpinEdit& e) {
         e.SetMinValue(2);
         e.SetMaxValue(999);
     },
     "5000", 5000, 0},
    {"step up unbounded", 0, 0, "600", [](TSpinEdit& e) { e.stepBy(1); }, "601", 601, 1},
    {"step down unbounded goes negative", 0, 0, "0", [](TSpinEdit& e) { e.stepBy(-1); }, "-1", -1,
     1},
    {"step down at min: no event", 2, 999, "2", [](TSpinEdit& e) { e.stepBy(-1); }, "2", 2, 0},
    {"step up at max: no event", 2, 999, "999", [](TSpinEdit& e) { e.stepBy(1); }, "999", 999, 0},
    {"step from non-integer text starts at min", 2, 999, "x", [](TSpinEdit& e) { e.stepBy(1); },
     "3", 3, 1},
    {"step up at int max saturates", 0, 0, "2147483647", [](TSpinEdit& e) { e.stepBy(1); },
     "2147483647", INT_MAX, 0},
};

TEST(SpinEditRules, OneTable)
{
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        Box box(c.min, c.max, c.start);
        c.act(box.edit);
        EXPECT_EQ(box.edit.Text(), QString(c.text));
        EXPECT_EQ(box.edit.Value(), c.value);
        EXPECT_EQ(box.changes, c.changes);
    }
}

TEST(SpinEditRules, NewBoxShowsZeroUnbounded)
{
    TSpinEdit edit;
    EXPECT_EQ(edit.Text(), "0");
    EXPECT_EQ(edit.MinValue(), 0);
    EXPECT_EQ(edit.MaxValue(), 0);
    EXPECT_FALSE(edit.wrapping());
}

TEST(SpinEditTyping, OnlyIntegerTextCanBeTyped)
{
    const struct {
        const char* input;
        QValidator::State state;
    } cases[] = {
        {"", QValidator::Intermediate},
        {"-", QValidator::Intermediate},
        {"12", QValidator::Acceptable},
        {"-12", QValidator::Acceptable},
        {"007", QValidator::Acceptable},
        {"2147483647", QValidator::Acceptable},
        {"-2147483648", QValidator::Acceptable},
        {"2147483648", QValidator::Invalid},
        {"1a", QValidator::Invalid},
        {"+1", QValidator::Invalid},
        {" 1", QValidator::Invalid},
        {"1-", QValidator::Invalid},
        {"--1", QValidator::Invalid},
        {"1.5", QValidator::Invalid},
        {"\u0661", QValidator::Invalid}, // an Arabic-Indic digit
    };
    TSpinEdit edit;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        QString input = QString::fromUtf8(c.input);
        int pos = 0;
        EXPECT_EQ(edit.validate(input, pos), c.state);
    }
}

TEST(SpinEditTyping, EveryKeystrokeFiresAndFocusLossClamps)
{
    QWidget window;
    Box box(2, 999, "");
    box.edit.setParent(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.edit.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.edit.hasFocus(); }));

    box.changes = 0;
    QTest::keyClicks(&box.edit, "50x00"); // the letter is refused
    EXPECT_EQ(box.edit.Text(), "5000");
    EXPECT_EQ(box.changes, 4);
    EXPECT_EQ(box.edit.Value(), 5000) << "typed text is not clamped while typing";

    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_EQ(box.edit.Text(), "999");
    EXPECT_EQ(box.changes, 5);

    // In range, or not an integer at all: losing the focus changes nothing.
    box.edit.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.edit.hasFocus(); }));
    box.edit.selectAll();
    QTest::keyClicks(&box.edit, "-");
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    EXPECT_EQ(box.edit.Text(), "-");
    EXPECT_EQ(box.edit.Value(), 2);
    EXPECT_EQ(box.changes, 6);
}

TEST(SpinEditTyping, ContextMenuOrOtherWindowDoNotClamp)
{
    Box box(2, 999, "5000");
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent event(QEvent::FocusOut, reason);
        QApplication::sendEvent(&box.edit, &event);
        EXPECT_EQ(box.edit.Text(), "5000");
    }
    QFocusEvent event(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(&box.edit, &event);
    EXPECT_EQ(box.edit.Text(), "999");
}

TEST(SpinEditStepping, ArrowsAndKeysStepByOne)
{
    Box box(0, 0, "600");
    ClickUpArrow(box.edit);
    EXPECT_EQ(box.edit.Text(), "601");
    QTest::keyClick(&box.edit, Qt::Key_Down);
    QTest::keyClick(&box.edit, Qt::Key_Down);
    EXPECT_EQ(box.edit.Text(), "599");
    EXPECT_EQ(box.changes, 3);

    Box bounded(2, 999, "999");
    QTest::keyClick(&bounded.edit, Qt::Key_Up);
    EXPECT_EQ(bounded.edit.Text(), "999");
    EXPECT_EQ(bounded.changes, 0);
}

// Typed text outside the range, or no integer, does not lock the arrows: they step
// through the value setter, which clamps, and the change event fires.
TEST(SpinEditStepping, ArrowsWorkFromTypedTextOutOfRangeOrNoInteger)
{
    struct Case {
        const char* typed;
        Qt::Key key;
        const char* text;
    };
    const Case cases[] = {
        {"5000", Qt::Key_Up, "999"}, {"5000", Qt::Key_Down, "999"}, {"-7", Qt::Key_Up, "2"},
        {"-7", Qt::Key_Down, "2"},   {"-", Qt::Key_Down, "2"},      {"", Qt::Key_Down, "2"},
        {"", Qt::Key_Up, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << "\" then key " << c.key);
        Box box(2, 999, "5");
        box.edit.findChild<QLineEdit*>()->clear();
        QTest::keyClicks(&box.edit, c.typed);
        ASSERT_EQ(box.edit.Text(), c.typed);
        box.changes = 0;
        QTest::keyClick(&box.edit, c.key);
        EXPECT_EQ(box.edit.Text(), c.text);
        EXPECT_EQ(box.changes, 1);
    }
    // The arrow itself, clicked with the mouse.
    Box box(2, 999, "5000");
    ClickUpArrow(box.edit);
    EXPECT_EQ(box.edit.Text(), "999");
    EXPECT_EQ(box.changes, 1);
}

TEST(SpinEditLayout, FitsAToolBarBox)
{
    TSpinEdit edit;
    const QSize hint = edit.sizeHint();
    EXPECT_GE(hint.width(), 40);
    EXPECT_LE(hint.width(), 80);
    EXPECT_GE(hint.height(), 16);
}

} // namespace
