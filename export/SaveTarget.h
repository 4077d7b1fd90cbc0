#pragma once

#include "export/BannerExport.h"

#include <QPoint>
#include <QString>

// Where the save command writes a banner, and in which format.
struct TSaveTarget {
    QString FileName;
    TBannerFormat Format = TBannerFormat::Bmp;
};

// The save dialog's filters, in order: 1 JPEG, 2 BMP, 3 PNG, 4 WebP, 5 AVIF.
//
// A known extension of the chosen name (".jpg" or ".jpeg", ".bmp", ".png", ".webp", ".avif", in any
// case) decides the format and the name stays as chosen. A name without a known
// extension gets the chosen filter's extension and format; with no filter chosen it
// stays as it is and is written as a bitmap.
TSaveTarget ResolveSaveTarget(const QString& chosenName, int filterIndex);

// The name the save dialog proposes for a banner: "<picture's base name>_<X>_<Y>.<ext>",
// (X, Y) the banner's top-left corner in the picture and the extension that of the
// filter (JPEG when no filter is chosen). Without a picture the base name is "banner".
QString ProposedSaveName(const QString& pictureFileName, QPoint origin, int filterIndex);

// Where the save dialogs start: the folder remembered from the last save (or from an
// earlier run) while it is there, else the picture's folder, else the home folder.
QString SaveStartFolder(const QString& remembered, const QString& pictureFileName);
