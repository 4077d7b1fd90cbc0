#pragma once

#include <QToolButton>

// A tool bar button that never takes the keyboard focus and carries a Tag,
// so that one handler can serve several buttons.
class TToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TToolButton(QWidget* parent = nullptr) : QToolButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
    }
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }

private:
    int FTag = 0;
};
