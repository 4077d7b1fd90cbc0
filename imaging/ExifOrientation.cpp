#include "imaging/ExifOrientation.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;
constexpr std::size_t kEntryBytes = 12;

// A TIFF structure in either byte order, every read checked against its end.
class TTiffBytes {
public:
    TTiffBytes(const unsigned char* data, std::size_t size, bool bigEndian)
        : FData(data), FSize(size), FBigEndian(bigEndian)
    {
    }
    bool Has(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= FSize && count <= FSize - offset;
    }
    unsigned Word16(std::size_t offset) const
    {
        const unsigned a = FData[offset], b = FData[offset + 1];
        return FBigEndian ? a << 8 | b : b << 8 | a;
    }
    std::uint32_t Word32(std::size_t offset) const
    {
        const std::uint32_t a = Word16(offset), b = Word16(offset + 2);
        return FBigEndian ? a << 16 | b : b << 16 | a;
    }

private:
    const unsigned char* FData;
    std::size_t FSize;
    bool FBigEndian;
};

} // namespace

int ExifOrientation(const unsigned char* payload, std::size_t size)
{
    static constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (payload == nullptr || size < sizeof kExifHeader ||
        std::memcmp(payload, kExifHeader, sizeof kExifHeader) != 0)
        return 1;
    return TiffOrientation(payload + sizeof kExifHeader, size - sizeof kExifHeader);
}

int TiffOrientation(const unsigned char* tiff, std::size_t tiffSize)
{
    if (tiff == nullptr || tiffSize < 8)
        return 1;
    // Offsets in the TIFF structure count from its first byte, the byte-order mark.
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I')
        return 1;
    const TTiffBytes bytes(tiff, tiffSize, bigEndian);
    if (bytes.Word16(2) != 42)
        return 1;
    const std::uint32_t ifd = bytes.Word32(4);
    if (!bytes.Has(ifd, 2))
        return 1;
    // An IFD that claims more entries than the block holds is a block cut short.
    const unsigned entries = bytes.Word16(ifd);
    if (!bytes.Has(std::uint64_t(ifd) + 2, std::uint64_t(entries) * kEntryBytes))
        return 1;
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * kEntryBytes;
        if (bytes.Word16(entry) != kOrientationTag)
            continue;
        // A SHORT that fits the entry sits at the start of its value field.
        if (bytes.Word16(entry + 2) != kShortType || bytes.Word32(entry + 4) != 1)
            return 1;
        const unsigned orientation = bytes.Word16(entry + 8);
        return orientation >= 1 && orientation <= 8 ? int(orientation) : 1;
    }
    return 1;
}

int ExifBlockOrientation(const unsigned char* block, std::size_t size)
{
    if (block != nullptr && size >= 4 && std::memcmp(block, "Exif", 4) == 0)
        return ExifOrientation(block, size);
    return TiffOrientation(block, size);
}
