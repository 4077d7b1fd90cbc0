#pragma once

class QLabel;
class QString;
class QToolBar;
class QWidget;
class TSpinEdit;
class TToolButton;

// Builders for the windows' tool bars: a fixed, compact bar of 23-pixel buttons
// with drawn icons, spin edits and labels, in the order they are added.
QToolBar* NewToolBar(QWidget* parent);
TToolButton* AddToolButton(QToolBar* bar, const char* name, int tag, int icon, const QString& hint);
TSpinEdit* AddSpinEdit(QToolBar* bar, const char* name, int width, int value, int min, int max);
QLabel* AddToolLabel(QToolBar* bar, const char* name, int width, const QString& text);
