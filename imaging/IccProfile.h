#pragma once
// What the program asks of an ICC profile's bytes before it keeps one with a picture,
// without Qt (the launcher's quick cut shares it).

#include "imaging/PictureChunks.h"

#include <cstddef>
#include <optional>

// Whether the bytes hold an ICC profile header whose data colour space is RGB, the
// pixels every decoder here makes: 128 bytes at least, the "acsp" signature, the size
// it declares no larger than the bytes, and "RGB " as its colour space. Grey, CMYK and
// named-colour profiles, and garbage, are not.
bool IsRgbIccProfile(const unsigned char* bytes, std::size_t size) noexcept;

// The iCCP chunk of a PNG file, found before its pixel data (FindPngChunk up to the
// first IDAT). Nothing for a file without one, or that is not a PNG. (Qt's reader also
// makes a colour space from sRGB and gAMA chunks; only an embedded profile is the
// picture's own to keep.)
std::optional<TChunkPlace> FindPngIccChunk(const TPictureFile& file);
