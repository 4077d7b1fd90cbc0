#pragma once
// Mouse events sent straight to a widget, at a place in its coordinates.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons,
                      modifiers);
    QApplication::sendEvent(target, &event);
}

// A double click sent straight to a widget, as QTest::mouseDClick sends it, then the
// release that QTest leaves out: without it QTest keeps the button held for every later
// test of the process, and their presses carry it along.
inline void DoubleClick(QWidget* target, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseDClick(target, button, {}, pos);
    QTest::mouseRelease(target, button, {}, pos);
}
