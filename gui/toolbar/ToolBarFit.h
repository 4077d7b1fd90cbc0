#pragma once

class QToolBar;
class QWidget;

// Keeps `window` at least as wide as every item of `bar` side by side, so that no
// command of the tool bar is ever pushed past the window's edge into an overflow
// that a tool bar outside a main-window frame cannot open. Items added later, or a
// font change, update the minimum.
void KeepToolBarWhole(QWidget* window, QToolBar* bar);
