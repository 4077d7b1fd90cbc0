// The HEIF reader (HEIC, AVIF) over any bytes, through the picture loader as the window
// and the command line call it: a picture or EImagingError, never anything else.
#include "fuzz/FuzzSupport.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureLoader.h"

#include <QString>

#include <cstring>

namespace {

// The loader allows far more than the fuzzer's memory limit (a picture's pixels four
// times over, between the decoder's planes, its RGB rows and the image), so an input
// with a size box ('ispe') claiming more than this many pixels is skipped rather than
// reported as running out of memory.
constexpr std::uint64_t kPixelBudget = std::uint64_t(16) << 20;

std::uint32_t Word32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool ClaimsMoreThanTheBudget(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i + 16 <= size; ++i)
        if (std::memcmp(data + i, "ispe", 4) == 0 &&
            std::uint64_t(Word32(data + i + 8)) * Word32(data + i + 12) > kPixelBudget)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ClaimsMoreThanTheBudget(data, size))
        return -1;
    const QString path = QString::fromStdString(WriteFuzzFile("p.heic", data, size));
    try {
        const QImage picture = LoadPictureFile(path);
        if (picture.isNull() ||
            (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32))
            __builtin_trap();
    } catch (const EImagingError&) {
    }
    return 0;
}
