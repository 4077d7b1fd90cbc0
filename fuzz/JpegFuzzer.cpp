// The JPEG decoder over any bytes: the whole picture, a part of it, which must hold
// exactly the whole decode's pixels (white outside the picture), and a reduced decode.
#include "fuzz/FuzzSupport.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"

#include <QString>

#include <algorithm>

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
        if (data[i] != 0xFF || marker < 0xC0 || marker > 0xCF || marker == 0xC4 || marker == 0xC8 ||
            marker == 0xCC)
            continue;
        const std::uint64_t height = std::uint64_t(data[i + 5]) << 8 | data[i + 6];
        const std::uint64_t width = std::uint64_t(data[i + 7]) << 8 | data[i + 8];
        const std::uint64_t components = data[i + 9];
        if (width * height * (4 + 2 * components) > kMemoryBudget)
            return true;
    }
    return false;
}

// A rectangle picked by a hash of the input, somewhere over the picture and its edges:
// any change to the input, even after the picture's data, moves it.
QRect RegionFor(const std::uint8_t* data, std::size_t size, QSize picture)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    const int width = std::max(picture.width(), 64);
    const int height = std::max(picture.height(), 64);
    const int x = int(hash % std::uint32_t(width + 16)) - 8;
    const int y = int((hash >> 8) % std::uint32_t(height + 16)) - 8;
    return QRect(x, y, 1 + int((hash >> 16) % 97), 1 + int((hash >> 24) % 61));
}

void CheckRegion(const QImage& region, const QImage& whole, const QRect& rect)
{
    if (region.size() != rect.size() || region.format() != QImage::Format_RGB32)
        __builtin_trap();
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const QPoint at = rect.topLeft() + QPoint(x, y);
            const QRgb expected = whole.rect().contains(at) ? whole.pixel(at) : qRgb(255, 255, 255);
            if (region.pixel(x, y) != expected)
                __builtin_trap();
        }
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
    QImage whole;
    try {
        whole = DecodeJpegFile(path);
        if (whole.isNull() || whole.format() != QImage::Format_RGB32)
            __builtin_trap();
    } catch (const EImagingError&) {
    }
    // Damage below the rectangle goes unnoticed, so a part may load where the whole
    // does not; where the whole loads, the part must too.
    const QRect rect = RegionFor(data, size, whole.size());
    try {
        const QImage region = DecodeJpegRegion(path, rect);
        if (!whole.isNull())
            CheckRegion(region, whole, rect);
    } catch (const EImagingError&) {
        if (!whole.isNull())
            __builtin_trap();
    }
    // The reduced decode reads the same scans: where the whole loads, it loads too, at
    // 1/8 of the size (each side rounded up) and naming the whole picture's size.
    try {
        QSize picture;
        const QImage reduced = DecodeJpegReduced(path, 1, TOrientationRule::Upright, &picture);
        if (!whole.isNull() &&
            (picture != whole.size() ||
             reduced.size() != QSize((whole.width() + 7) / 8, (whole.height() + 7) / 8)))
            __builtin_trap();
    } catch (const EImagingError&) {
        if (!whole.isNull())
            __builtin_trap();
    }
    return 0;
}
