#pragma once

#include <QApplication>

// Shows the busy cursor over every window of the program while it lives, for
// commands that may take longer than a moment. Nests: each guard restores what
// it set, also when the command ends by an exception.
class TBusyCursor {
public:
    TBusyCursor()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The command keeps the event loop from running: let the window system see the
        // new cursor, and repaint what a just-closed question box uncovered, now.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
