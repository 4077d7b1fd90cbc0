#pragma once

class QAction;
class QLabel;
class QString;
class QToolBar;
class QWidget;
class TSpinEdit;
class TToolButton;

// Builders for the windows' tool bars: a fixed, compact bar of 23-pixel buttons
// with drawn icons, spin edits and labels, in the order they are added.
QToolBar* NewToolBar(QWidget* parent);
// A button showing `command` (its hint, shortcut and enabled state) with the icon.
TToolButton* AddToolButton(QToolBar* bar, const char* name, int tag, int icon, QAction* command);
// A spin edit as wide as its font needs for `digits` digits, the most it shows whole.
struct TDigits {
    int Count;
};
TSpinEdit* AddSpinEdit(QToolBar* bar, const char* name, TDigits digits, int value, int min,
                       int max);
QLabel* AddToolLabel(QToolBar* bar, const char* name, int width, const QString& text);
