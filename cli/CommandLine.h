#pragma once

#include "cli/Arguments.h"
#include "export/BannerExport.h"
#include "imaging/ExifOrientation.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's command line (its forms: cli/Arguments.h). Without options it opens the
// window (with the picture files given, if any); --grid, --cut and --place write banners
// without any window or display. Several pictures are worked on in parallel, each one's
// files named after it; two pictures whose files would take the same names are refused
// before anything is read. A --cut into a folder is a batch too, and a batch ends with one
// summary line.
struct TCommandLine {
    // Error: print Error and the hint to --help; nothing is done.
    using TMode = TArguments::TMode;
    using TPlace = TArguments::TPlace;

    TMode Mode = TMode::Window;
    QStringList Pictures;
    int Columns = 0;
    int Rows = 0;
    QSize Size;
    QPoint Origin;                // at the place given: the region's top-left corner
    TPlace Place = TPlace::Given; // Cut: the region's place; Grid: a single row's or column's
    bool IntoFolder = false;      // Cut: Out is a folder (see TArguments)
    QSize From;                   // the region resampled to each banner; empty: the banner's size
    TExportOptions Export;
    QString Out;
    QString Error;
    // Not on the command line: the window's setting, which RunWithoutWindow reads.
    TOrientationRule Orientation = TOrientationRule::Upright;
};

// Reads the arguments (the program's name first, as in argv) with the grammar the
// launcher reads too; a size named by neither WxH nor a built-in key is looked up among
// the sizes the window saved in the program's settings file. Needs no application
// object; the texts are Japanese, and the option syntax's refusals are Qt's, in the
// language of the translations installed.
TCommandLine ParseCommandLine(const QStringList& arguments);

// Carries out a request other than Window: prints help or version to standard output,
// or writes the banners from the pictures as the Orientation rule shows them (the cut's
// place and the grid are the upright picture's, as in the window); errors go to standard
// error. Returns the exit status: 0 when done, 1 when the picture cannot be read or cut or
// a file cannot be written (of a batch: none of them was written), 2 for a command line
// that cannot be followed (an --out folder that is a file too), 3 when some pictures of a
// batch failed and the others were written. A failing picture of several is reported with its name
// and does not stop the others. Every error found before writing leaves the disk untouched.
int RunCommandLine(const TCommandLine& request);

// The program's run for a command line that opens no window (argc, argv and the same
// arguments as text): the messages in the desktop's language, the pictures turned as
// the settings file says (settings/ProgramSettings.h). Needs no display; returns the exit
// status of RunCommandLine.
int RunWithoutWindow(int& argc, char** argv, const QStringList& arguments);

// The version the program reports.
QString ProgramVersion();
