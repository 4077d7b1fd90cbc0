#pragma once

#include <QPoint>
#include <Qt>

// How far one wheel event scrolls the picture: 30 pixels whatever the size of the
// delta, up or left for a positive delta (wheel turned away from the user, or
// tilted left), else down or right; a vertical event with a delta of 0 scrolls down.
// A horizontal wheel, a tilt or a sideways swipe (the angle delta mostly along x)
// scrolls sideways, and so does Shift with the ordinary wheel.
struct TWheelScroll {
    Qt::Orientation Orientation = Qt::Vertical;
    int Step = 0;
};

TWheelScroll WheelScroll(QPoint angleDelta, Qt::KeyboardModifiers modifiers);
