#pragma once

#include <QIcon>

// The tool bar icons, drawn in code so that every button has one on any desktop.
// Indices of the main window's image list: 10 open, 11 cut and store, 12 cut,
// 13 grid cut, 14 about, 15 save, 16 next, 17 previous, 18 show the banner window,
// 19 frame colour, 20 clear, 21 random, 22 save all, 30 overview,
// 31 find the frame, 32 follow the orientation tag, 33 cut reduced, 34 the suggested place. The
// preview window uses 0 previous, 1 next and 2 stack.
QIcon ToolIcon(int index);
