#pragma once

class QWidget;

// The display window stays above the program's other windows. A question, an error
// or a file dialog opened from any window must show above it, or it may open hidden
// underneath while it blocks the whole program. Call before the dialog is shown.
void KeepAboveProgramWindows(QWidget* dialog);
