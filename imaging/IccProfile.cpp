#include "imaging/IccProfile.h"

#include "imaging/PictureFile.h"

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

bool IsRgbIccProfile(const unsigned char* bytes, std::size_t size) noexcept
{
    constexpr std::size_t kHeaderBytes = 128;
    if (bytes == nullptr || size < kHeaderBytes)
        return false;
    const std::uint32_t declared = BigEndian32(bytes);
    return declared >= kHeaderBytes && declared <= size &&
           std::memcmp(bytes + 16, "RGB ", 4) == 0 && std::memcmp(bytes + 36, "acsp", 4) == 0;
}

std::optional<TPngChunkPlace> FindPngIccChunk(const TPictureFile& file)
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
        const std::uint32_t length = BigEndian32(header);
        if (length > 0x7fffffffu || at + 8 + std::int64_t(length) > file.Size())
            return std::nullopt;
        if (std::memcmp(header + 4, "iCCP", 4) == 0)
            return TPngChunkPlace{at + 8, length};
        if (std::memcmp(header + 4, "IDAT", 4) == 0 || std::memcmp(header + 4, "IEND", 4) == 0)
            return std::nullopt;
        at += 12 + std::int64_t(length);
    }
    return std::nullopt;
}
