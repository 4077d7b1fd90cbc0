#include "gui/support/DialogStacking.h"

#include <QApplication>
#include <QWidget>

QWidget* DialogOwner()
{
    // Right after a box closes no window is active yet, but the next box still belongs
    // to the program's windows.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}
