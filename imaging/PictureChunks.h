#pragma once
// The chunks of PNG and WebP files that Qt's readers leave unread, found by walking the
// chunk headers through the picture file; and the orientation tag of their Exif block.
// Qt-free.

#include <cstdint>
#include <optional>

class TPictureFile;

// The 32-bit number of four bytes, most significant first (as PNG and ICC store them).
constexpr std::uint32_t ReadBigEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// Where a chunk's data lie in its file: their offset and length.
struct TChunkPlace {
    std::int64_t Offset = 0;
    std::uint32_t Length = 0;
};

// Whether a search of a PNG file ends at its pixel data (the first IDAT) or goes on to
// its end (IEND).
enum class TPngChunkReach { BeforePixels, WholeFile };

// The first chunk of type `type` (four letters) of a PNG file: the chunk headers are
// walked from the signature to IEND, or to the first IDAT when `reach` says so, or to the
// first header that does not fit the file. Nothing for a file without one, or that is
// not a PNG.
std::optional<TChunkPlace> FindPngChunk(const TPictureFile& file, const char* type,
                                        TPngChunkReach reach);

// The first chunk of type `type` (four characters) of a WebP file's RIFF container:
// the chunks are walked from the "WEBP" form type to the end the RIFF header gives or
// the file's, whichever comes first. Nothing for a file without one, or that is not a
// WebP file.
std::optional<TChunkPlace> FindWebpChunk(const TPictureFile& file, const char* type);

// The orientation (1 to 8, as ExifBlockOrientation reads it) of a PNG file's eXIf
// chunk, or of a WebP file's EXIF chunk; 1 without one, for a damaged one and for a
// file of another kind. Only the chunk's first kMaxContainerExifBytes are read.
int PngOrientation(const TPictureFile& file);
int WebpOrientation(const TPictureFile& file);

// The most of a container's Exif block read for its orientation: the first IFD, where
// the tag is, comes near the start, and a block's thumbnail after it is not needed.
inline constexpr std::uint32_t kMaxContainerExifBytes = 1u << 20;
