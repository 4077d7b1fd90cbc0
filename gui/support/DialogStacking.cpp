#include "gui/support/DialogStacking.h"

#include <QWidget>

void KeepAboveProgramWindows(QWidget* dialog)
{
    // A window of the stay-on-top kind that opens later lies above the earlier ones.
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
