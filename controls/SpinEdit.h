#pragma once

#include <QAbstractSpinBox>

// A number box with the classic spin-edit rules:
//  - MinValue == MaxValue means "no range": nothing is ever clamped.
//  - Value() is the integer in the text, or MinValue() when the text holds no integer.
//  - SetValue() clamps to MinValue..MaxValue (when they differ) and changes the text;
//    OnChange fires inside the setter, and only when the shown text actually changes.
//  - Typed text fires OnChange at every keystroke and is clamped only when the box
//    loses the focus (which may fire OnChange once more).
//  - The arrows (and the Up/Down keys) step by 1 through SetValue().
//  - SetMinValue()/SetMaxValue() store the bound only: no clamping, no event.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value) { FMinValue = value; }
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value) { FMaxValue = value; }

    // How many digits the box is sized to show whole (4 unless set).
    int Digits() const { return FDigits; }
    void SetDigits(int digits);

    QString Text() const;
    // Replaces the text as typing would (fires OnChange when it differs), no clamping.
    void SetText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnChange(QObject* Sender);

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamped(int value) const;

    int FMinValue = 0;
    int FMaxValue = 0;
    int FDigits = 4;
};
