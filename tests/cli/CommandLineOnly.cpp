// The program's command line as a program of its own, linked from the command-line
// library without the windows.
#include "cli/CommandLine.h"

#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return RunWithoutWindow(argc, argv, arguments);
}
