#include "imaging/IccProfile.h"

#include <cstdint>
#include <cstring>

bool IsRgbIccProfile(const unsigned char* bytes, std::size_t size) noexcept
{
    constexpr std::size_t kHeaderBytes = 128;
    if (bytes == nullptr || size < kHeaderBytes)
        return false;
    const std::uint32_t declared = ReadBigEndian32(bytes);
    return declared >= kHeaderBytes && declared <= size &&
           std::memcmp(bytes + 16, "RGB ", 4) == 0 && std::memcmp(bytes + 36, "acsp", 4) == 0;
}

std::optional<TChunkPlace> FindPngIccChunk(const TPictureFile& file)
{
    return FindPngChunk(file, "iCCP", TPngChunkReach::BeforePixels);
}
