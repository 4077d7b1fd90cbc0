#pragma once
#include <QImage>
#include <QString>

class TPictureFile;

// Loads a Windows or OS/2 bitmap through Qt's BMP reader: 1, 4, 8, 16, 24 and
// 32 bits, RLE4 and RLE8, bit fields, the OS/2 core header and top-down
// bitmaps. The result is QImage::Format_RGB32 whatever the file's depth; an alpha
// channel is dropped and the colours kept as stored.
//
// Throws EImagingError for a file that cannot be opened or is not a regular file, is
// not a bitmap Qt can read, has more than kMaxBmpPixels pixels, whose pixel data is shorter than
// its header says, or whose run-length data is too short for runs of 255 pixels to paint the whole
// picture; and the clear out-of-memory error when a pixel buffer cannot be had. Pixels that an RLE
// bitmap leaves out (skipped by a jump, or past an early end) take colour 0 of its palette.
QImage LoadBmpFile(const QString& path);

// LoadBmpFile of a file already open (the messages name it by picture.Name()).
QImage LoadBmpFile(const TPictureFile& picture);
