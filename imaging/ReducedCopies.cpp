#include "imaging/ReducedCopies.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

namespace {

// Two channels a byte each, 16 bits apart, so that four pixels' sums never carry over.
constexpr quint32 kEvenBytes = 0x00FF00FF;

// The mean of 2 or 4 pixels, channel by channel, halves rounded up.
template <int Count> QRgb Mean(const QRgb* pixels)
{
    static_assert(Count == 2 || Count == 4);
    quint32 even = 0; // red and blue of 0xAARRGGBB
    quint32 odd = 0;  // alpha and green
    for (int i = 0; i < Count; ++i) {
        even += pixels[i] & kEvenBytes;
        odd += (pixels[i] >> 8) & kEvenBytes;
    }
    constexpr int kShift = Count == 4 ? 2 : 1;
    constexpr quint32 kHalf = 0x00010001u << (kShift - 1);
    return (((even + kHalf) >> kShift) & kEvenBytes) |
           ((((odd + kHalf) >> kShift) & kEvenBytes) << 8);
}

// One output row from one or two input rows of `width` pixels.
void HalveRow(const QRgb* top, const QRgb* bottom, int width, QRgb* out)
{
    const int pairs = width / 2;
    if (bottom) {
        for (int x = 0; x < pairs; ++x) {
            const QRgb block[4] = {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]};
            out[x] = Mean<4>(block);
        }
        if (width % 2) {
            const QRgb edge[2] = {top[width - 1], bottom[width - 1]};
            out[pairs] = Mean<2>(edge);
        }
    } else {
        for (int x = 0; x < pairs; ++x)
            out[x] = Mean<2>(top + 2 * x);
        if (width % 2)
            out[pairs] = top[width - 1];
    }
}

} // namespace

QImage HalvedImage(const QImage& image)
{
    if (image.isNull())
        return QImage();
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QSize size = TReducedCopies::LevelSize(image.size(), 1);
    QImage halved(size, format);
    if (halved.isNull())
        return QImage();
    halved.setColorSpace(image.colorSpace());
    const bool direct = image.format() == format;
    const int width = image.width();
    for (int y = 0; y < size.height(); ++y) {
        const int rows = std::min(2, image.height() - 2 * y);
        // Another format is converted two rows at a time, never whole.
        const QImage converted =
            direct ? QImage() : image.copy(0, 2 * y, width, rows).convertToFormat(format);
        if (!direct && converted.isNull())
            return QImage();
        const auto row = [&](int i) {
            return reinterpret_cast<const QRgb*>(direct ? image.constScanLine(2 * y + i)
                                                        : converted.constScanLine(i));
        };
        HalveRow(row(0), rows == 2 ? row(1) : nullptr, width,
                 reinterpret_cast<QRgb*>(halved.scanLine(y)));
    }
    return halved;
}

TReducedCopies::TReducedCopies(QImage picture) : FPicture(std::move(picture))
{
    if (FPicture.isNull())
        return;
    const double budget = kMemoryShare * double(FPicture.sizeInBytes());
    double used = 0;
    while (FLevelCount < kMaxLevel) {
        const QSize next = LevelSize(FPicture.size(), FLevelCount + 1);
        used += 4.0 * next.width() * next.height();
        if (used > budget)
            break;
        ++FLevelCount;
    }
}

QSize TReducedCopies::LevelSize(QSize picture, int level)
{
    for (int i = 0; i < level; ++i)
        picture = QSize((picture.width() + 1) / 2, (picture.height() + 1) / 2);
    return picture;
}

int TReducedCopies::LevelFor(double zoom) const
{
    int level = 0;
    // 2^-(level + 1) still at or above the zoom: one level deeper will do.
    while (level < FLevelCount && std::ldexp(1.0, -(level + 1)) >= zoom)
        ++level;
    return level;
}

const QImage& TReducedCopies::Level(int level)
{
    level = std::clamp(level, 0, FLevelCount);
    while (int(FLevels.size()) < level) {
        QImage next = HalvedImage(FLevels.empty() ? FPicture : FLevels.back());
        if (next.isNull())
            break;
        FLevels.push_back(std::move(next));
    }
    level = std::min(level, int(FLevels.size()));
    return level == 0 ? FPicture : FLevels[size_t(level - 1)];
}

qsizetype TReducedCopies::BytesHeld() const
{
    qsizetype bytes = 0;
    for (const QImage& level : FLevels)
        bytes += level.sizeInBytes();
    return bytes;
}
