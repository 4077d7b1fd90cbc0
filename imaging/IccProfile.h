#pragma once
// What the program asks of an ICC profile's bytes before it keeps one with a picture,
// without Qt (the launcher's quick cut shares it).

#include <cstddef>
#include <cstdint>
#include <optional>

// Whether the bytes hold an ICC profile header whose data colour space is RGB, the
// pixels every decoder here makes: 128 bytes at least, the "acsp" signature, the size
// it declares no larger than the bytes, and "RGB " as its colour space. Grey, CMYK and
// named-colour profiles, and garbage, are not.
bool IsRgbIccProfile(const unsigned char* bytes, std::size_t size) noexcept;

class TPictureFile;

// Where a PNG file's iCCP chunk lies: its data's offset and length.
struct TPngChunkPlace {
    std::int64_t Offset = 0;
    std::uint32_t Length = 0;
};

// The iCCP chunk of a PNG file, found before its pixel data: the chunk headers are walked
// from the signature to the first IDAT (or IEND, or the first header that does not fit
// the file). Nothing for a file without one, or that is not a PNG. (Qt's reader also
// makes a colour space from sRGB and gAMA chunks; only an embedded profile is the
// picture's own to keep.)
std::optional<TPngChunkPlace> FindPngIccChunk(const TPictureFile& file);
