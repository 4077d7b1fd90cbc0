#pragma once
#include <QImage>

// A new QImage::Format_RGB32 picture of the given size, uninitialised, or a null image
// when the memory cannot be had. Pictures of 8 MB or more get a memory mapping of their
// own, marked for huge pages where the kernel offers them on request: filling it then
// touches a few dozen 2 MB pages instead of tens of thousands of 4 kB pages, which saves
// a noticeable part of a large decode. The mapping goes when the last QImage sharing it
// does. Smaller pictures come from Qt's own allocation.
QImage NewPictureImage(int width, int height);

// Any other pixel buffer of a decoded picture: a new image of the given size and format,
// or the image converted to a format. Like NewPictureImage, a null image when the memory
// cannot be had; the caller raises RaiseOutOfPictureMemory then, never going on with an
// empty picture.
QImage NewImage(int width, int height, QImage::Format format);
QImage ConvertedImage(const QImage& image, QImage::Format format);

// A picture's size as the imaging messages name it: "W × H ピクセル".
QString PixelSizeText(qint64 width, qint64 height);

// The one sentence of every message about pixel memory that cannot be had:
// "画像のメモリを確保できません (W × H ピクセル)。".
QString OutOfPictureMemoryText(qint64 width, qint64 height);

// The one sentence of every message about a picture larger than the program takes:
// "画像が大きすぎます (W × H ピクセル)。".
QString PictureTooLargeText(qint64 width, qint64 height);

// Raises EImagingError: the file name, a line break and OutOfPictureMemoryText.
[[noreturn]] void RaiseOutOfPictureMemory(const QString& path, qint64 width, qint64 height);

// Accounting of the three functions above, per thread: the bytes of pixel memory asked
// for so far, and a limit above which a single request fails as if memory had run out
// (0, the default: no limit). Tests use them to see that a refused file took no pixel
// memory, and that running out gives the clear error.
qint64 PixelBytesRequested();
void SetPixelByteLimit(qint64 bytes);

// The decoded picture (4 bytes a pixel: RGB32 or ARGB32) turned upright by its file's
// orientation tag (1 to 8, see imaging/ExifOrientation.h), in a new picture of the same
// format and colour space; the picture itself for orientation 1. Turning it takes one
// more picture's memory for a moment; RaiseOutOfPictureMemory when it cannot be had.
QImage TurnedUpright(const QImage& stored, int orientation, const QString& path);
