#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs `work` on a worker thread while the window's events go on: the windows repaint and
// timers run, but input to the program's windows is held back (and closing them waits), so
// no command starts in between. When the work takes longer than a moment, a window-modal
// progress dialog over `parent` shows `label` with a cancel button.
//
// Returns true when the work has finished; an exception it threw is thrown again here.
// Returns false when the user cancelled: the work is then left to end on its own, and
// whatever it produces must be dropped by the work itself (capture results by shared
// pointer, never by reference to the caller's locals).
bool RunInBackground(QWidget* parent, const QString& title, const QString& label,
                     std::function<void()> work);

// The delay before the progress dialog appears, in milliseconds.
inline constexpr int kBackgroundProgressDelayMs = 500;
