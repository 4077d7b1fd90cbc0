#pragma once

#include <QList>

class QAction;
class QComboBox;
class QMenuBar;
class QWidget;

// The commands of the main window's menus, in menu order; a null entry is a separator.
// The actions are the window's own (the tool bar's buttons show the same ones), so a
// command's key, enabled and checked state are one thing wherever it shows.
struct TMenuCommands {
    QList<QAction*> File;
    QList<QAction*> Edit;
    QList<QAction*> View;
    // The dimming's strengths, a submenu at the view menu's end.
    QList<QAction*> Dimming;
    QList<QAction*> Banner;
    QList<QAction*> Help;
    // The banner menu's sizes: the entries of this drop-down, listed afresh each time the
    // submenu opens (the user's saved sizes change), each choosing its entry in the box.
    QComboBox* Sizes = nullptr;
};

// The menu bar of File, Edit, View, Banner and Help, a child of `window`. Qt shows each
// action's first key beside it.
QMenuBar* NewMainMenu(QWidget* window, const TMenuCommands& commands);
