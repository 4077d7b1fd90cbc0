#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

// The outer rectangle of a window (frame and title bar included) moved onto the
// screens: left as it is when every part of it lies on some screen; otherwise
// pulled onto the screen that holds most of it (the nearest one when none holds
// any), shrunk to that screen's size where it is larger. `screens` are the
// screens' available areas; with none the rectangle is returned unchanged.
QRect FitFrameOnScreens(const QRect& frame, const QList<QRect>& screens);

// Places a top-level window at start. With no stored bounds (`restored` false) its
// designed position is taken as the frame's outer top-left corner, as windows are
// designed; restored bounds (the client area, as stored) are kept unless the frame
// around them would leave the screens, and then pulled onto one. Before the window
// is shown its frame is not known yet, so a typical frame is assumed.
void PlaceWindowOnScreen(QWidget* window, bool restored);
