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

// Where a new window of outer size `frame` opens: beside the main window's outer
// rectangle `main` on the screen's available area `screen`, to its right, else below,
// to its left or above it, the first side with room; with room on no side, in a corner
// of the screen or on one of those sides. Of the places on the screen it takes the one
// that covers least of the rectangles `keepClear` (the main window's tool bar, the
// program's other windows), then least of the main window. Never larger than the screen.
QRect PlaceBeside(QSize frame, const QRect& main, const QRect& screen,
                  const QList<QRect>& keepClear = {});

// Moves a window that has not been shown yet beside `main` (PlaceBeside on main's
// screen), clear of main's tool bar and of the program's other visible windows.
void PlaceWindowBeside(QWidget* window, const QWidget* main);

// The largest client area a window can have on its screen: the available area less
// its frame.
QSize LargestClientSize(const QWidget* window);

// Moves a shown window whose frame leaves its screen's available area back onto it.
void KeepWindowOnScreen(QWidget* window);
