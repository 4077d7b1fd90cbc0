#include "imaging/PictureMemory.h"

#include "imaging/ExifOrientation.h"
#include "imaging/ImagingError.h"
#include "imaging/Upright.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QPixelFormat>
#include <QString>

#include <cstddef>

#include <sys/mman.h>

namespace {

thread_local qint64 requestedBytes = 0;
thread_local qint64 byteLimit = 0;

// Counts a request; false when it passes this thread's limit.
bool Grant(qint64 bytes)
{
    requestedBytes += bytes;
    return byteLimit <= 0 || bytes <= byteLimit;
}

qint64 BytesOf(qint64 width, qint64 height, QImage::Format format)
{
    const qint64 bits = QImage::toPixelFormat(format).bitsPerPixel();
    return (width * bits + 31) / 32 * 4 * height;
}

} // namespace

QImage NewPictureImage(int width, int height)
{
    constexpr std::size_t kOwnMappingFrom = std::size_t(8) << 20;
    const qsizetype stride = qsizetype(width) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (!Grant(qint64(bytes)))
        return QImage();
    if (bytes < kOwnMappingFrom)
        return QImage(width, height, QImage::Format_RGB32);
    void* pixels =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED)
        return QImage();
#ifdef MADV_HUGEPAGE
    ::madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
    struct Mapping {
        void* pixels;
        std::size_t bytes;
    };
    auto* mapping = new Mapping{pixels, bytes};
    auto release = [](void* info) {
        auto* m = static_cast<Mapping*>(info);
        ::munmap(m->pixels, m->bytes);
        delete m;
    };
    return QImage(static_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32, release,
                  mapping);
}

QImage NewImage(int width, int height, QImage::Format format)
{
    if (!Grant(BytesOf(width, height, format)))
        return QImage();
    return QImage(width, height, format);
}

QImage ConvertedImage(const QImage& image, QImage::Format format)
{
    if (image.format() == format)
        return image;
    if (!Grant(BytesOf(image.width(), image.height(), format)))
        return QImage();
    return image.convertToFormat(format);
}

QString PixelSizeText(qint64 width, qint64 height)
{
    return QString::fromStdString(PixelSizeString(width, height));
}

QString OutOfPictureMemoryText(qint64 width, qint64 height)
{
    return QCoreApplication::translate("PictureMemory", "画像のメモリを確保できません (%1)。")
        .arg(PixelSizeText(width, height));
}

QString PictureTooLargeText(qint64 width, qint64 height)
{
    return QCoreApplication::translate("PictureMemory", "画像が大きすぎます (%1)。")
        .arg(PixelSizeText(width, height));
}

void RaiseOutOfPictureMemory(const QString& path, qint64 width, qint64 height)
{
    throw EImagingError(
        (path + QStringLiteral("\r\n") + OutOfPictureMemoryText(width, height)).toStdString());
}

qint64 PixelBytesRequested()
{
    return requestedBytes;
}

void SetPixelByteLimit(qint64 bytes)
{
    byteLimit = bytes;
}

QImage TurnedUpright(const QImage& stored, int orientation, const QString& path)
{
    if (orientation < 2 || orientation > 8)
        return stored;
    const bool swaps = SwapsSides(orientation);
    const int width = swaps ? stored.height() : stored.width();
    const int height = swaps ? stored.width() : stored.height();
    QImage upright = stored.format() == QImage::Format_RGB32
                         ? NewPictureImage(width, height)
                         : NewImage(width, height, stored.format());
    if (upright.isNull())
        RaiseOutOfPictureMemory(path, width, height);
    CopyUpright(stored.constBits(), stored.bytesPerLine(), stored.width(), stored.height(),
                orientation, upright.bits(), upright.bytesPerLine());
    upright.setColorSpace(stored.colorSpace());
    return upright;
}
