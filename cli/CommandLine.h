#pragma once

#include "cli/Arguments.h"
#include "export/BannerExport.h"
#include "imaging/ExifOrientation.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's command line. Without options it opens the window (with the picture
// files given, if any); --grid and --cut write banners without any window or display:
//   bannercut --grid COLSxROWS --size WxH|NAME [--format jpg|png|webp|avif|bmp] [ENCODING]
//             --out FOLDER PICTURE...
//   bannercut --cut X,Y --size WxH|NAME [ENCODING] --out FILE PICTURE
//   bannercut --cut X,Y --size WxH|NAME [--format jpg|png|webp|avif|bmp] [ENCODING]
//             --out FOLDER PICTURE PICTURE...
//   bannercut --place attention|centre ...   as --cut, the place chosen per picture
// (ENCODING and --from WxH: see cli/Arguments.h). Several pictures are worked on in parallel, each
// one's files named after it; two pictures whose files would take the same names are refused before
// anything is read.
struct TCommandLine {
    // Error: print Error and the hint to --help; nothing is done.
    using TMode = TArguments::TMode;
    using TPlace = TArguments::TPlace;

    TMode Mode = TMode::Window;
    QStringList Pictures;
    int Columns = 0;
    int Rows = 0;
    QSize Size;
    QPoint Origin;                // Cut at the place given
    TPlace Place = TPlace::Given; // Cut
    QSize From;                   // the region resampled to each banner; empty: the banner's size
    TExportOptions Export;
    QString Out;
    QString Error;
    // Not on the command line: the window's setting, which the program entry reads.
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
// a file cannot be written (of several pictures: none of them was written), 2 for a
// command line that cannot be followed, 3 when some of several pictures failed and the
// others were written. A failing picture of several is reported with its name and does
// not stop the others. Every error found before writing leaves the disk untouched.
int RunCommandLine(const TCommandLine& request);

// The version the program reports.
QString ProgramVersion();
