#include "controls/SpinEdit.h"

#include "controls/Saturated.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <algorithm>

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setWrapping(false);
    setAccelerated(false);
    lineEdit()->setText(QStringLiteral("0"));
    // Every change of the shown text, typed or set, is reported at once.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        update(); // the arrows' enabled state follows the value
        emit OnChange(this);
    });
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int value = Text().toInt(&ok, 10);
    return ok ? value : FMinValue;
}

// Clamping order matters when the minimum lies above the maximum: a value below the
// minimum becomes the minimum (an empty banner store with range 1..0 shows 1).
int TSpinEdit::Clamped(int value) const
{
    if (FMinValue == FMaxValue)
        return value;
    if (value < FMinValue)
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

void TSpinEdit::SetValue(int value)
{
    SetText(QString::number(Clamped(value)));
}

void TSpinEdit::SetDigits(int digits)
{
    FDigits = std::max(1, digits);
    updateGeometry();
}

QString TSpinEdit::Text() const
{
    return lineEdit()->text();
}

void TSpinEdit::SetText(const QString& text)
{
    // QLineEdit reports textChanged only when the text really differs.
    lineEdit()->setText(text);
}

void TSpinEdit::stepBy(int steps)
{
    SetValue(SaturatedAdd(Value(), steps));
}

// An arrow is enabled whenever its step changes the shown text: the step goes through
// the setter, so typed text beyond the range or no integer at all steps to a clamped value.
QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const int value = Value();
    const QString text = Text();
    StepEnabled enabled = StepNone;
    if (QString::number(Clamped(SaturatedAdd(value, 1))) != text)
        enabled |= StepUpEnabled;
    if (QString::number(Clamped(SaturatedAdd(value, -1))) != text)
        enabled |= StepDownEnabled;
    return enabled;
}

// What can be typed into an integer box: empty, a lone minus, or an optional minus
// followed by ASCII digits that fit in an int. Other text only comes in through SetText.
QValidator::State TSpinEdit::validate(QString& input, int&) const
{
    if (input.isEmpty() || input == u'-')
        return QValidator::Intermediate;
    const qsizetype first = input.startsWith(u'-') ? 1 : 0;
    for (qsizetype i = first; i < input.size(); ++i) {
        if (input[i] < u'0' || input[i] > u'9')
            return QValidator::Invalid;
    }
    bool ok = false;
    input.toInt(&ok, 10);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}

// Leaving the box clamps typed text. Switching to another program or opening the
// text's context menu does not leave it, so neither clamps.
void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    const bool leavesTheBox =
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    const int value = Value();
    const int clamped = Clamped(value);
    if (leavesTheBox && clamped != value)
        SetValue(clamped);
    QAbstractSpinBox::focusOutEvent(event);
}

QSize TSpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(fontMetrics());
    // Room for FDigits of the font's widest digit; the line edit keeps 2 pixels each
    // side, and the cursor takes one more.
    int widestDigit = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QLatin1Char(digit)));
    const int textWidth = widestDigit * FDigits + 2 * 2 + 1;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(textWidth, lineEdit()->sizeHint().height()), this);
}

QSize TSpinEdit::minimumSizeHint() const
{
    return sizeHint();
}

#include "moc_SpinEdit.cpp"
