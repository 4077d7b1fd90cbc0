#pragma once
// The orientation tag of a picture, as an Exif block stores it, and the turn that
// shows the picture upright. Qt-free, for the JPEG decoder and the launcher alike.

#include <cstddef>

// Whether a picture is shown upright by its orientation tag (what every image viewer
// does) or with its pixels as the file stores them.
enum class TOrientationRule { Upright, AsStored };

// The orientation, 1 to 8 as Exif numbers it, that an APP1 segment's payload gives its
// picture: "Exif", two zero bytes, then a TIFF structure ("II" or "MM", 42, the offset
// of the first IFD) whose first IFD holds tag 0x0112, of type SHORT and count 1. Any
// other payload, and every flaw (a wrong byte-order mark, an offset or an IFD past the
// end, a wrong type or count, a value outside 1 to 8, a block cut short), gives 1: the
// picture as stored. Only the first IFD is read, so no chain of IFDs can loop.
int ExifOrientation(const unsigned char* payload, std::size_t size);

// The orientation that a bare TIFF structure gives, read as ExifOrientation reads the
// one after "Exif" and its two zero bytes; 1 for every flaw.
int TiffOrientation(const unsigned char* tiff, std::size_t size);

// The orientation of an Exif block as PNG's eXIf chunk and WebP's EXIF chunk hold it: a
// bare TIFF structure, or (as some writers make it) one after "Exif" and two zero bytes.
int ExifBlockOrientation(const unsigned char* block, std::size_t size);

// Orientations 5 to 8 turn the picture a quarter: its width and height swap.
constexpr bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}
