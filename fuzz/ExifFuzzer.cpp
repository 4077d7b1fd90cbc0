// The Exif orientation reader over any bytes, as an APP1 segment's payload: it reads
// nothing outside them and always gives an orientation from 1 to 8. Without Qt, as the
// launcher uses it.
#include "imaging/ExifOrientation.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Most inputs would not begin as Exif's payloads do; the first six bytes are taken
    // as given only when they already do, else the header is put in front.
    static constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (size >= sizeof kExifHeader && std::memcmp(data, kExifHeader, sizeof kExifHeader) == 0) {
        const int orientation = ExifOrientation(data, size);
        if (orientation < 1 || orientation > 8)
            __builtin_trap();
        return 0;
    }
    // A copy of exactly the payload's size, so that a read past it shows.
    std::unique_ptr<unsigned char[]> payload(new unsigned char[size + sizeof kExifHeader]);
    std::memcpy(payload.get(), kExifHeader, sizeof kExifHeader);
    if (size > 0)
        std::memcpy(payload.get() + sizeof kExifHeader, data, size);
    const int orientation = ExifOrientation(payload.get(), size + sizeof kExifHeader);
    if (orientation < 1 || orientation > 8)
        __builtin_trap();
    return 0;
}
