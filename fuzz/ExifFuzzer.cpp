// The Exif orientation readers over any bytes: an APP1 segment's payload, the bare or
// "Exif"-headed block of a PNG eXIf or WebP EXIF chunk, and the bytes as a whole PNG or
// WebP file whose chunks are walked to that block. They read nothing outside their bytes
// and always give an orientation from 1 to 8. Without Qt's image readers, as the
// launcher uses them.
#include "fuzz/FuzzSupport.h"
#include "imaging/ExifOrientation.h"
#include "imaging/PictureChunks.h"
#include "imaging/PictureFile.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void CheckOrientation(int orientation)
{
    if (orientation < 1 || orientation > 8)
        __builtin_trap();
}

// The bytes as an APP1 payload. Most inputs would not begin as Exif's payloads do; the
// first six bytes are taken as given only when they already do, else the header is put
// in front.
void ReadAsApp1(const std::uint8_t* data, std::size_t size)
{
    static constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (size >= sizeof kExifHeader && std::memcmp(data, kExifHeader, sizeof kExifHeader) == 0) {
        CheckOrientation(ExifOrientation(data, size));
        return;
    }
    // A copy of exactly the payload's size, so that a read past it shows.
    std::unique_ptr<unsigned char[]> payload(new unsigned char[size + sizeof kExifHeader]);
    std::memcpy(payload.get(), kExifHeader, sizeof kExifHeader);
    if (size > 0)
        std::memcpy(payload.get() + sizeof kExifHeader, data, size);
    CheckOrientation(ExifOrientation(payload.get(), size + sizeof kExifHeader));
}

// The bytes as a file: an input that starts as a PNG or a WebP file does has its chunks
// walked; any other is refused at its first bytes.
void ReadAsFile(const std::uint8_t* data, std::size_t size)
{
    const TPictureFile file(WriteFuzzFile("picture", data, size));
    CheckOrientation(PngOrientation(file));
    CheckOrientation(WebpOrientation(file));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadAsApp1(data, size);
    // A copy of exactly the block's size, as a chunk's bytes read from a file.
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    if (size > 0)
        std::memcpy(block.get(), data, size);
    CheckOrientation(ExifBlockOrientation(block.get(), size));
    ReadAsFile(data, size);
    return 0;
}
