#pragma once
#include <QByteArray>

// The WebP file `webp` (from libwebp or Qt's writer) with `icc` as its colour profile
// and nothing else beside its pixels: the ICCP chunk set (removed when icc is empty,
// with the extended header libwebpmux keeps or drops as needed), any EXIF and XMP
// chunks removed. The image data are not touched. Throws EImagingError for bytes
// libwebpmux cannot read as a WebP file.
QByteArray WebpWithIccProfile(const QByteArray& webp, const QByteArray& icc);
