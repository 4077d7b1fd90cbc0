#pragma once
// Waiting, from a timer inside a modal dialog's event loop, for that dialog to show.
#include <QApplication>
#include <QTest>
#include <QWidget>

// The modal dialog of the given class once it is up (at most 30 s), else nothing.
template <class Dialog> Dialog* WaitForModalDialog()
{
    Dialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        },
        30000);
    return shown ? dialog : nullptr;
}
