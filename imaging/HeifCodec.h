#pragma once
// HEIF pictures (HEIC from phones, AVIF from browsers and web tools) read through libheif,
// with its HEVC (libde265) and AV1 (dav1d, aom) decoders.

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

class TPictureFile;

// Whether the first bytes of a file (12 are enough) are those of a HEIF file libheif
// can read: a HEIC, HEIF or AVIF picture whatever its name.
bool LooksLikeHeif(const std::uint8_t* head, std::size_t size);

// The primary picture's size, upright (HEIF's rotation and mirroring, its crop), as read
// from the file's boxes without decoding anything. Throws EImagingError, the messages
// beginning with the file name, for a file that is no HEIF file or is damaged, a zero
// size, or a picture of more than kMaxPictureBytes: the same refusal as a JPEG of that
// size, before any pixel memory is taken.
void ReadHeifPictureSize(const TPictureFile& file, int& width, int& height);

// Decodes the file's primary picture into QImage::Format_RGB32, or Format_ARGB32
// (straight alpha) when it has pixels that are not fully opaque. The picture comes with
// its rotation and mirroring (HEIF's irot and imir, which every reader follows: they are
// part of the picture, not a tag, so the orientation setting does not apply) and its
// crop. 10- and 12-bit pictures are reduced to 8 bits with rounding. An embedded RGB
// ICC profile, or an nclx description of one (primaries and transfer Qt knows; sRGB
// itself gives none), becomes the image's colour space. The size is checked first, as
// ReadHeifPictureSize does; libheif's own limits bound what a crafted file may make it
// allocate. Throws EImagingError for any failure, with nothing half-decoded.
QImage DecodeHeifFile(const TPictureFile& file);
