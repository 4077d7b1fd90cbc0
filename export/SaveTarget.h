#pragma once

#include "export/BannerExport.h"

#include <QString>

// Where the save command writes a banner, and in which format.
struct TSaveTarget {
    QString FileName;
    TBannerFormat Format = TBannerFormat::Bmp;
};

// The save dialog's filters, in order: 1 JPEG, 2 BMP, 3 PNG.
//
// A known extension of the chosen name (".jpg" or ".jpeg", ".bmp", ".png", in any
// case) decides the format and the name stays as chosen. A name without a known
// extension gets the chosen filter's extension and format; with no filter chosen it
// stays as it is and is written as a bitmap.
TSaveTarget ResolveSaveTarget(const QString& chosenName, int filterIndex);
