#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// Picture coordinates made from sums of places are kept within ±kCoordinateLimit: a
// rectangle that starts there, as wide as a widget can be, and the width between two
// such coordinates both fit in an int.
constexpr int kCoordinateLimit = 1'000'000'000;

// The value clamped to ±kCoordinateLimit.
int ClampCoordinate(qint64 value);

// The selection frame in picture coordinates. The frame sits on the view's visible area
// at `frameOnView`; `scrollOffset` is the picture point at the view's top-left corner.
// The place is summed in 64 bits and clamped (ClampCoordinate); a side of 0 or less
// counts as 0, and one that would reach past the int range ends at its last value.
QRect FrameInPicture(QPoint scrollOffset, QPoint frameOnView, QSize frameSize);
