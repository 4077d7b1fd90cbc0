#pragma once
#include "imaging/ExifOrientation.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Decodes a picture file into a new image (JPEG and BMP through our own codecs, every other
// format Qt can read through QImageReader, under the same size limits), probes its size with
// ReadPictureSize and checks that both agree. Throws EImagingError with a clear Japanese
// message naming the file; nothing is changed on failure.
//
// The file is opened once (without waiting: a FIFO or a device is refused at once) and
// read by the probe and the decoder alike. The probe is asked first (it reads only the
// header), so a file it refuses costs no decode.
// Formats the probe has no reader for (WebP, for one) take their size from the decoded
// picture. The result is QImage::Format_RGB32, or QImage::Format_ARGB32 (straight alpha,
// colours as stored) for a picture with transparent or translucent pixels; an alpha
// channel that is opaque everywhere is dropped. Of an animation only the first frame is read.
//
// With TOrientationRule::Upright the picture comes turned upright by its orientation tag:
// a JPEG's Exif segment (see DecodeJpegFile), a PNG's eXIf chunk and a WebP's EXIF
// chunk (PngOrientation, WebpOrientation), and whatever Qt's reader of the format knows
// (TIFF's tag). The probe reads the size as
// stored, so the check that both agree swaps the sides of a picture turned a quarter.
// With TOrientationRule::AsStored the pixels stay as the file stores them.
QImage LoadPictureFile(const QString& path, TOrientationRule rule = TOrientationRule::Upright);

// Whether the file's picture would come out of LoadPictureFile turned, with
// TOrientationRule::Upright, other than as stored: it has an orientation tag (2 to 8)
// that the loader follows. Reads the header only; false for any file that cannot be read.
bool PictureTurnsUpright(const QString& path);

// Every extension a picture opens by, lower case without the dot: the rows of the formats
// table (imaging/PictureFormats.h) that a decoder is there for, in the table's order, then
// every other format Qt's readers know (the loader hands a file of an extension without a
// row to them, by its contents).
QStringList OpenedPictureExtensions();

// Whether a file of this name, dropped on the window, opens without the question about
// its extension: JPEG and BMP files.
bool IsRecognisedPictureName(const QString& fileName);
