#pragma once

#include <QIcon>

// The program's own icon (the one the desktop menu shows), rendered from its
// scalable drawing at the usual sizes, for the windows' title bars and task bar.
QIcon ProgramIcon();
