#pragma once

class QWidget;

// The window a box or dialog opened from anywhere belongs to: the active window, else the
// program's first visible ordinary window; none before any is shown. The window system
// keeps a dialog above the window it belongs to, and so above that window's tool windows
// (the display window), without putting it above other programs.
QWidget* DialogOwner();
