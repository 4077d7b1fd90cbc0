#pragma once
// Small fixture builders for the imaging tests: byte buffers written into a
// temporary folder, and JPEG files made with libjpeg's own compressor.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "imaging/PictureMemory.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// A byte buffer built field by field.
class Bytes {
public:
    Bytes& Raw(std::initializer_list<int> bytes);
    Bytes& Text(const char* text); // without the terminating zero
    Bytes& Le16(unsigned v);
    Bytes& Le32(std::uint32_t v);
    Bytes& Be16(unsigned v);
    Bytes& Be32(std::uint32_t v);
    Bytes& Zeros(int count);
    Bytes& Append(const QByteArray& bytes);
    int Size() const { return static_cast<int>(data_.size()); }
    QByteArray Data() const { return data_; }
    operator QByteArray() const { return data_; }

private:
    QByteArray data_;
};

// A temporary folder that files are written into.
class FixtureFolder {
public:
    QString Write(const QString& name, const QByteArray& bytes) const;
    QString Path(const QString& name) const;
    std::string StdPath(const QString& name) const { return Path(name).toStdString(); }

private:
    QTemporaryDir dir_;
};

enum class JpegKind { Color, Gray, Cmyk, Ycck, Rgb, ArithmeticColor };

struct JpegOptions {
    JpegKind kind = JpegKind::Color;
    bool progressive = false;
    int quality = 95;
    // A scan script of many single-coefficient, bit-by-bit refinement scans.
    bool manyScans = false;
    // A sequential file with one scan per component instead of one interleaved scan.
    bool scanPerComponent = false;
    // What a camera writes: 4:2:2 sampling, restart markers every few MCUs and an
    // Exif-like APP1 segment.
    bool cameraStyle = false;
    // An APP1 segment's payload to write (tests/support/ExifBlocks.h), if any.
    QByteArray app1 = {};
};

// Encodes a picture with libjpeg. For Color, Gray, Rgb and ArithmeticColor the
// image's RGB (gray: its red channel) is written; for Cmyk and Ycck each pixel's
// bytes B, G, R, A in memory are taken as the four ink values C, M, Y, K
// (libjpeg writes an Adobe marker, so a reader takes them as inverted values).
QByteArray MakeJpeg(const QImage& image, const JpegOptions& options = {});

// A progressive 4:2:0 (or, with fullChroma, 4:4:4) colour JPEG of the given size whose
// scans carry almost no data: a first DC scan of zero differences (a bit a block), then
// single-coefficient AC scans of one component each, every one a single run of empty blocks, in a
// valid progression (first at the lowest bit, then each refinement), scans in all. Each AC scan is
// a pass over a whole component at the cost of a few bytes.
QByteArray MakeScanBomb(int width, int height, int scans, bool fullChroma = false);

// The offset of the n-th (from 0) start-of-scan marker of a JPEG, or -1.
qsizetype ScanMarkerOffset(const QByteArray& jpeg, int n);

// Overwrites the width and height in the first frame header of a JPEG.
QByteArray WithFrameSize(QByteArray jpeg, int width, int height);

// A smooth, detailed test picture.
QImage GradientImage(int width, int height);

// The largest difference of any colour channel between two images of the same size.
int MaxChannelDifference(const QImage& a, const QImage& b);

// Limits single pixel buffers of the imaging library in this thread for as long
// as it lives, as if memory ran out above the limit.
struct PixelByteLimit {
    explicit PixelByteLimit(qint64 bytes) { SetPixelByteLimit(bytes); }
    ~PixelByteLimit() { SetPixelByteLimit(0); }
    PixelByteLimit(const PixelByteLimit&) = delete;
    PixelByteLimit& operator=(const PixelByteLimit&) = delete;
};
