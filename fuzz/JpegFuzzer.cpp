// The JPEG decoder over any bytes.
#include "FuzzSupport.h"
#include "ImagingError.h"
#include "JpegCodec.h"

#include <QString>

namespace {

// The decoder may take what a picture of the claimed size needs: 4 bytes a
// pixel for the image and, for a progressive or multi-scan file, libjpeg's 2
// bytes a sample for the coefficients. The program allows far more than the
// fuzzer's memory limit, so an input whose frame headers (any that libjpeg might
// read) claim more than this budget is skipped rather than reported as running
// out of memory. 8192 x 8192 grey fits exactly.
constexpr std::uint64_t kMemoryBudget = std::uint64_t(384) << 20;

bool ClaimsMoreThanTheBudget(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i + 9 < size; ++i) {
        const std::uint8_t marker = data[i + 1];
        if (data[i] != 0xFF || marker < 0xC0 || marker > 0xCF || marker == 0xC4 ||
            marker == 0xC8 || marker == 0xCC)
            continue;
        const std::uint64_t height = std::uint64_t(data[i + 5]) << 8 | data[i + 6];
        const std::uint64_t width = std::uint64_t(data[i + 7]) << 8 | data[i + 8];
        const std::uint64_t components = data[i + 9];
        if (width * height * (4 + 2 * components) > kMemoryBudget)
            return true;
    }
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
    const QString path = QString::fromStdString(WriteFuzzFile("p.jpg", data, size));
    try {
        const QImage image = DecodeJpegFile(path);
        if (image.isNull() || image.format() != QImage::Format_RGB32)
            __builtin_trap();
    } catch (const EImagingError&) {
    }
    return 0;
}
