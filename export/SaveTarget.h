#pragma once

#include "export/BannerExport.h"
#include "i18n/Text.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Where the save command writes a banner, and in which format.
struct TSaveTarget {
    QString FileName;
    TBannerFormat Format = TBannerFormat::Bmp;
};

// The save dialog's filters, each with the format it saves in. The dialog lists them in
// this order and keeps the one chosen as its index, counted from 1 (the settings file
// keeps that number, so new filters go at the end).
struct TSaveFilter {
    TText Label;
    TBannerFormat Format;
};
inline constexpr std::array kSaveFilters{
    TSaveFilter{{"Dialogs", QT_TRANSLATE_NOOP("Dialogs", "JPEG イメージファイル (*.jpg)")},
                TBannerFormat::Jpeg},
    TSaveFilter{{"Dialogs", QT_TRANSLATE_NOOP("Dialogs", "ビットマップ (*.bmp)")},
                TBannerFormat::Bmp},
    TSaveFilter{{"Dialogs", QT_TRANSLATE_NOOP("Dialogs", "PNG イメージファイル (*.png)")},
                TBannerFormat::Png},
    TSaveFilter{{"Dialogs", QT_TRANSLATE_NOOP("Dialogs", "WebP イメージファイル (*.webp)")},
                TBannerFormat::Webp},
    TSaveFilter{{"Dialogs", QT_TRANSLATE_NOOP("Dialogs", "AVIF イメージファイル (*.avif)")},
                TBannerFormat::Avif},
};

// The filters' labels in the language installed, in order.
QStringList SaveFilterLabels();

// The format of the filter at an index counted from 1; nothing for any other index.
std::optional<TBannerFormat> FormatOfSaveFilter(int filterIndex);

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
