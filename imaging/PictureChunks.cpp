#include "imaging/PictureChunks.h"

#include "imaging/ExifOrientation.h"
#include "imaging/PictureFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

std::uint32_t LittleEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[1]) << 8 | bytes[0];
}

int OrientationOfChunk(const TPictureFile& file, const std::optional<TChunkPlace>& place)
{
    if (!place)
        return 1;
    std::vector<unsigned char> block(std::min(place->Length, kMaxContainerExifBytes));
    if (file.ReadAt(place->Offset, block.data(), block.size()) != block.size())
        return 1;
    return ExifBlockOrientation(block.data(), block.size());
}

} // namespace

std::optional<TChunkPlace> FindPngChunk(const TPictureFile& file, const char* type,
                                        TPngChunkReach reach)
{
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char signature[8];
    if (file.ReadAt(0, signature, 8) != 8 || std::memcmp(signature, kSignature, 8) != 0)
        return std::nullopt;
    // Each chunk: its length (at most 2^31 - 1), its type, the data and a CRC.
    for (std::int64_t at = 8; at + 8 <= file.Size();) {
        unsigned char header[8];
        if (file.ReadAt(at, header, 8) != 8)
            return std::nullopt;
        const std::uint32_t length = ReadBigEndian32(header);
        if (length > 0x7fffffffu || at + 8 + std::int64_t(length) > file.Size())
            return std::nullopt;
        if (std::memcmp(header + 4, type, 4) == 0)
            return TChunkPlace{at + 8, length};
        if (std::memcmp(header + 4, "IEND", 4) == 0 ||
            (reach == TPngChunkReach::BeforePixels && std::memcmp(header + 4, "IDAT", 4) == 0))
            return std::nullopt;
        at += 12 + std::int64_t(length);
    }
    return std::nullopt;
}

std::optional<TChunkPlace> FindWebpChunk(const TPictureFile& file, const char* type)
{
    unsigned char header[12];
    if (file.ReadAt(0, header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WEBP", 4) != 0)
        return std::nullopt;
    // The RIFF size counts from the form type on.
    const std::int64_t end =
        std::min<std::int64_t>(file.Size(), 8 + std::int64_t(LittleEndian32(header + 4)));
    // Each chunk: its four characters, its length, the data and a pad byte to an even length.
    for (std::int64_t at = 12; at + 8 <= end;) {
        unsigned char chunk[8];
        if (file.ReadAt(at, chunk, 8) != 8)
            return std::nullopt;
        const std::uint32_t length = LittleEndian32(chunk + 4);
        if (at + 8 + std::int64_t(length) > end)
            return std::nullopt;
        if (std::memcmp(chunk, type, 4) == 0)
            return TChunkPlace{at + 8, length};
        at += 8 + std::int64_t(length) + (length & 1);
    }
    return std::nullopt;
}

int PngOrientation(const TPictureFile& file)
{
    return OrientationOfChunk(file, FindPngChunk(file, "eXIf", TPngChunkReach::WholeFile));
}

int WebpOrientation(const TPictureFile& file)
{
    return OrientationOfChunk(file, FindWebpChunk(file, "EXIF"));
}
