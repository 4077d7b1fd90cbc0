#pragma once

#include "gui/support/ErrorDisplay.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <utility>

class QWidget;

// A command of a window: an action owned by the window and added to it, so that its
// keys work wherever the window is active (also with no button showing it). The hint is
// its text and tool tip; the first key, if any, is named in the tool tip after the hint.
// A tool button shows it through setDefaultAction, which also makes the action's
// enabled state the button's.
QAction* NewCommand(QWidget* window, const QString& hint, const QList<QKeySequence>& keys = {});

// The command with its handler, run through the error guard whenever it is triggered.
template <class F>
QAction* AddCommand(QWidget* window, const QString& hint, F handler,
                    const QList<QKeySequence>& keys = {})
{
    QAction* command = NewCommand(window, hint, keys);
    QObject::connect(command, &QAction::triggered, command, GuardedSlot(std::move(handler)));
    return command;
}
