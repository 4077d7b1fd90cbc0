#include "imaging/BmpCodec.h"

#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

[[noreturn]] void RaiseBmpFailure(const QString& path, const QString& text)
{
    throw EImagingError((path + QStringLiteral("\r\n") + text).toStdString());
}

[[noreturn]] void RaiseInvalidBmp(const QString& path)
{
    RaiseBmpFailure(path, QCoreApplication::translate("BmpCodec", "不正な BMP ファイルです。"));
}

// The first bytes of a file: enough for every header, mask and palette.
struct FileHead {
    std::array<unsigned char, 2048> bytes{};
    qint64 size = 0; // how many of them the file holds
};

std::uint32_t Word32(const FileHead& h, int at)
{
    const unsigned char* p = h.bytes.data() + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Word16(const FileHead& h, int at)
{
    const unsigned char* p = h.bytes.data() + at;
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// What Qt's reader will do with a file, worked out from its headers the way the
// reader reads them, so that the pixel data can be checked against the file's
// length before Qt reads rows that are not there.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0; // rows, whatever the direction
    int bitCount = 0;
    bool runLength = false;
    bool directColour = false; // 24 or 32 bits with no bit fields, Windows header
    bool topDown = false;
    qint64 dataStart = 0;
    QImage::Format readerFormat = QImage::Format_Invalid; // the image Qt's reader fills
};

BmpLayout ReadBmpLayout(const FileHead& head, qint64 fileSize, const QString& path)
{
    enum { RGB = 0, RLE8 = 1, RLE4 = 2, BITFIELDS = 3 };
    if (head.size < 18 || head.bytes[0] != 'B' || head.bytes[1] != 'M')
        RaiseInvalidBmp(path);
    const std::uint32_t headerSize = Word32(head, 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 64 && headerSize != 108 &&
        headerSize != 124)
        RaiseBmpFailure(path, QCoreApplication::translate(
                                  "BmpCodec", "対応していない BMP ヘッダーです (ヘッダー長 %1)。")
                                  .arg(headerSize));
    if (head.size < 14 + qint64(headerSize))
        RaiseInvalidBmp(path);

    BmpLayout layout;
    std::int32_t width, height;
    std::uint32_t compression = RGB, colorsUsed = 0;
    int planes;
    if (headerSize == 12) {
        // OS/2 core header; Qt reads its width and height as signed 16-bit values.
        width = static_cast<std::int16_t>(Word16(head, 18));
        height = static_cast<std::int16_t>(Word16(head, 20));
        planes = Word16(head, 22);
        layout.bitCount = Word16(head, 24);
    } else {
        width = static_cast<std::int32_t>(Word32(head, 18));
        height = static_cast<std::int32_t>(Word32(head, 22));
        planes = Word16(head, 26);
        layout.bitCount = Word16(head, 28);
        compression = Word32(head, 30);
        colorsUsed = Word32(head, 46);
    }
    const int bits = layout.bitCount;
    const bool knownDepth =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool knownCompression = compression == RGB || (bits == 4 && compression == RLE4) ||
                                  (bits == 8 && compression == RLE8) ||
                                  ((bits == 16 || bits == 32) && compression == BITFIELDS);
    if (!knownDepth || planes != 1 || !knownCompression)
        RaiseBmpFailure(
            path, QCoreApplication::translate(
                      "BmpCodec", "対応していない形式の BMP ファイルです (%1 ビット, 圧縮 %2)。")
                      .arg(bits)
                      .arg(compression));
    if (width <= 0 || height == 0 || height == INT32_MIN)
        RaiseInvalidBmp(path);
    layout.width = width;
    layout.height = height < 0 ? -qint64(height) : height;
    if (layout.width * layout.height > kMaxBmpPixels)
        RaiseBmpFailure(
            path, QCoreApplication::translate("BmpCodec", "%1BMP は %2 ピクセルまで読み込めます。")
                      .arg(PictureTooLargeText(layout.width, layout.height))
                      .arg(kMaxBmpPixels));
    layout.runLength = compression == RLE4 || compression == RLE8;
    layout.topDown = height < 0;
    layout.directColour = headerSize == 40 && compression == RGB && (bits == 24 || bits == 32);
    // Qt's reader keeps an alpha channel only from bit fields with an alpha mask,
    // which a v4 or v5 header holds at 66.
    const bool alphaMask = compression == BITFIELDS && headerSize >= 108 && Word32(head, 66) != 0;
    layout.readerFormat = bits == 1   ? QImage::Format_Mono
                          : bits <= 8 ? QImage::Format_Indexed8
                          : alphaMask ? QImage::Format_ARGB32
                                      : QImage::Format_RGB32;

    qint64 tablesEnd = 14 + headerSize;
    if (compression == BITFIELDS && headerSize < 108)
        tablesEnd += 12; // the three colour masks
    if (bits <= 8) {
        const qint64 colors = colorsUsed ? colorsUsed : 1 << bits;
        if (colors > 256)
            RaiseInvalidBmp(path);
        tablesEnd += colors * (headerSize == 12 ? 3 : 4);
    }
    // The pixel data start at the offset in the file header, unless that points
    // back into the headers; Qt then reads on where the tables end.
    layout.dataStart = std::max<qint64>(Word32(head, 10), tablesEnd);

    if (layout.runLength) {
        if (layout.dataStart >= fileSize)
            RaiseBmpFailure(path, QCoreApplication::translate(
                                      "BmpCodec", "BMP ファイルの画素データがありません。"));
        // Each two bytes of run-length data paint at most one run of 255 pixels, and
        // no run goes past the end of its row. Skips (an end of line, a delta, an end
        // of bitmap before the last row) are legal and leave colour 0, but a file is
        // not taken to leave out more of its picture than runs of its size could
        // paint: a few bytes claiming a huge picture are refused before its memory
        // is taken.
        const qint64 runs = (fileSize - layout.dataStart) / 2;
        if (layout.width * layout.height > runs * std::min<qint64>(255, layout.width))
            RaiseBmpFailure(path, QCoreApplication::translate(
                                      "BmpCodec", "BMP ファイルの画素データが画像の大きさ (%1 × %2 "
                                                  "ピクセル) に足りません。")
                                      .arg(layout.width)
                                      .arg(layout.height));
    } else {
        const qint64 stride = (layout.width * bits + 31) / 32 * 4;
        if (layout.dataStart + stride * layout.height > fileSize)
            RaiseBmpFailure(path,
                            QCoreApplication::translate(
                                "BmpCodec", "BMP ファイルの画素データが途中で切れています。"));
    }
    return layout;
}

// Qt's reader reuses an image of the right size and format that it is handed,
// so the image is made here, where running out of memory gets its clear error.
// The reader leaves the pixels that RLE data skip untouched: filled with colour 0
// they are defined.
QImage ImageForReader(const BmpLayout& layout, const QString& path)
{
    QImage image = NewImage(static_cast<int>(layout.width), static_cast<int>(layout.height),
                            layout.readerFormat);
    if (image.isNull())
        RaiseOutOfPictureMemory(path, layout.width, layout.height);
    if (layout.runLength)
        image.fill(0);
    return image;
}

// The common kinds of large bitmap, 24 and 32 bits with no bit fields, read in blocks of
// rows and converted straight into the picture's own memory (the same kind of memory a
// decoded JPEG gets), instead of pixel by pixel through Qt's reader and a second pass.
// The colours come out as Qt's reader gives them: B, G, R (and an unused fourth byte)
// as stored, made opaque.
QImage ReadDirectColourRows(const QFile& file, const BmpLayout& layout, const QString& path)
{
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    QImage image = NewPictureImage(width, height);
    if (image.isNull())
        RaiseBmpFailure(path, OutOfPictureMemoryText(width, height));
    const qint64 stride = (layout.width * layout.bitCount + 31) / 32 * 4;
    const int bytesPerPixel = layout.bitCount / 8;
    // About 1 MB of file rows at a time: large reads, still in the cache when converted.
    const qint64 rowsPerBlock = std::max<qint64>(1, (qint64(1) << 20) / stride);
    std::vector<unsigned char> block(std::size_t(std::min<qint64>(rowsPerBlock, height) * stride));
    for (qint64 first = 0; first < height; first += rowsPerBlock) {
        const qint64 rows = std::min<qint64>(rowsPerBlock, height - first);
        const qint64 want = rows * stride;
        qint64 got = 0;
        while (got < want) {
            const ssize_t n = ::pread(file.handle(), block.data() + got, std::size_t(want - got),
                                      off_t(layout.dataStart + first * stride + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                RaiseBmpFailure(path, QString::fromLocal8Bit(std::strerror(errno)));
            if (n == 0)
                RaiseBmpFailure(path,
                                QCoreApplication::translate(
                                    "BmpCodec", "BMP ファイルの画素データが途中で切れています。"));
            got += n;
        }
        for (qint64 i = 0; i < rows; ++i) {
            const unsigned char* in = block.data() + i * stride;
            const qint64 row = first + i;
            auto* out = reinterpret_cast<QRgb*>(
                image.scanLine(static_cast<int>(layout.topDown ? row : height - 1 - row)));
            for (int x = 0; x < width; ++x, in += bytesPerPixel)
                out[x] = 0xff000000u | QRgb(in[2]) << 16 | QRgb(in[1]) << 8 | QRgb(in[0]);
        }
    }
    return image;
}

// Colours as stored, made opaque: a classic bitmap's fourth byte is not shown.
QImage ToOpaqueRgb32(QImage image, const QString& path)
{
    if (image.format() == QImage::Format_ARGB32) {
        image.reinterpretAsFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xff000000u;
        }
        return image;
    }
    QImage converted = ConvertedImage(image, QImage::Format_RGB32);
    if (converted.isNull())
        RaiseOutOfPictureMemory(path, image.width(), image.height());
    return converted;
}

} // namespace

QImage LoadBmpFile(const QString& path)
{
    const TPictureFile picture(QFile::encodeName(path).toStdString());
    return LoadBmpFile(picture);
}

QImage LoadBmpFile(const TPictureFile& picture)
{
    const QString path = QFile::decodeName(picture.Name().c_str());
    QFile file;
    if (!file.open(picture.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw EImagingError(CannotOpenFileText(picture.Name(), file.errorString().toStdString()));
    FileHead head;
    head.size = qint64(picture.ReadAt(0, head.bytes.data(), head.bytes.size()));
    const BmpLayout layout = ReadBmpLayout(head, picture.Size(), path);
    if (layout.directColour)
        return ReadDirectColourRows(file, layout, path);
    file.seek(0);

    // Qt's reader refuses anything over its allocation limit (256 MB by default,
    // too little for a large photo); the pixel limit above and kMaxPictureBytes
    // bound what is asked for. The limit is global, so it is only ever raised.
    const int limitInMegabytes = static_cast<int>(kMaxPictureBytes >> 20);
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < limitInMegabytes)
        QImageReader::setAllocationLimit(limitInMegabytes);

    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image = ImageForReader(layout, path);
    const uchar* prefilled = image.constBits();
    if (!reader.read(&image))
        RaiseBmpFailure(path,
                        QCoreApplication::translate("BmpCodec", "不正な BMP ファイルです。(%1)")
                            .arg(reader.errorString()));
    if (image.width() != layout.width || image.height() != layout.height ||
        (layout.runLength && image.constBits() != prefilled))
        RaiseBmpFailure(
            path, QCoreApplication::translate("BmpCodec", "BMP ファイルを正しく読み込めません。"));
    return ToOpaqueRgb32(std::move(image), path);
}
