#pragma once

#include <QApplication>

// Shows the busy cursor over every window of the program while it lives, for
// commands that may take longer than a moment. Nests: each guard restores what
// it set, also when the command ends by an exception.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
