#include "tests/imaging/ImagingFixtures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

Bytes& Bytes::Raw(std::initializer_list<int> bytes)
{
    for (int b : bytes)
        data_.append(static_cast<char>(b));
    return *this;
}
Bytes& Bytes::Text(const char* text)
{
    data_.append(text, static_cast<qsizetype>(std::strlen(text)));
    return *this;
}
Bytes& Bytes::Le16(unsigned v)
{
    return Raw({int(v & 0xff), int(v >> 8 & 0xff)});
}
Bytes& Bytes::Le32(std::uint32_t v)
{
    return Le16(v & 0xffff).Le16(v >> 16);
}
Bytes& Bytes::Be16(unsigned v)
{
    return Raw({int(v >> 8 & 0xff), int(v & 0xff)});
}
Bytes& Bytes::Be32(std::uint32_t v)
{
    return Be16(v >> 16).Be16(v & 0xffff);
}
Bytes& Bytes::Zeros(int count)
{
    data_.append(count, '\0');
    return *this;
}
Bytes& Bytes::Append(const QByteArray& bytes)
{
    data_.append(bytes);
    return *this;
}

QString FixtureFolder::Path(const QString& name) const
{
    return dir_.filePath(name);
}

QString FixtureFolder::Write(const QString& name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

namespace {

void FixtureJpegError(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    std::fprintf(stderr, "libjpeg failed while making a test fixture: %s\n", text);
    std::abort();
}

// One scan per coefficient and bit: a first scan at Al = 10, then ten
// refinements, for the DC of all components and for every AC coefficient of
// each component: 11 + 3 * 63 * 11 scans for a colour picture.
std::vector<jpeg_scan_info> ManyScans(int components)
{
    std::vector<jpeg_scan_info> scans;
    auto add = [&](int count, int c0, int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = count;
        for (int i = 0; i < count; ++i)
            s.component_index[i] = c0 + i;
        s.Ss = ss;
        s.Se = se;
        s.Ah = ah;
        s.Al = al;
        scans.push_back(s);
    };
    add(components, 0, 0, 0, 0, 10);
    for (int al = 9; al >= 0; --al)
        add(components, 0, 0, 0, al + 1, al);
    for (int c = 0; c < components; ++c)
        for (int k = 1; k < 64; ++k) {
            add(1, c, k, k, 0, 10);
            for (int al = 9; al >= 0; --al)
                add(1, c, k, k, al + 1, al);
        }
    return scans;
}

} // namespace

QByteArray MakeJpeg(const QImage& source, const JpegOptions& options)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    error.error_exit = FixtureJpegError;
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    jpeg_mem_dest(&info, &output, &outputSize);

    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    const bool ink = options.kind == JpegKind::Cmyk || options.kind == JpegKind::Ycck;
    const bool gray = options.kind == JpegKind::Gray;
    info.input_components = ink ? 4 : gray ? 1 : 3;
    info.in_color_space = ink ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    if (options.kind == JpegKind::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    if (options.kind == JpegKind::Rgb)
        jpeg_set_colorspace(&info, JCS_RGB);
    if (options.kind == JpegKind::ArithmeticColor)
        info.arith_code = TRUE;
    jpeg_set_quality(&info, options.quality, TRUE);
    std::vector<jpeg_scan_info> scans;
    if (options.manyScans) {
        scans = ManyScans(info.num_components);
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    } else if (options.progressive) {
        jpeg_simple_progression(&info);
    } else if (options.scanPerComponent) {
        for (int c = 0; c < info.num_components; ++c) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Se = 63;
            scans.push_back(scan);
        }
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    if (options.cameraStyle) {
        info.comp_info[0].h_samp_factor = 2;
        info.comp_info[0].v_samp_factor = 1;
        info.restart_interval = 4;
        info.write_JFIF_header = FALSE;
    }
    jpeg_start_compress(&info, TRUE);
    if (options.cameraStyle) {
        // "Exif", two zeros and the start of a little-endian TIFF structure.
        Bytes exif;
        exif.Text("Exif").Zeros(2).Text("II").Raw({0x2A, 0}).Le32(8).Le16(1);
        exif.Le16(0x010F).Le16(2).Le32(6).Le32(26).Le32(0).Text("Maker").Zeros(1);
        jpeg_write_marker(&info, JPEG_APP0 + 1,
                          reinterpret_cast<const JOCTET*>(exif.Data().constData()),
                          static_cast<unsigned>(exif.Size()));
    }
    if (!options.app1.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1,
                          reinterpret_cast<const JOCTET*>(options.app1.constData()),
                          static_cast<unsigned>(options.app1.size()));

    std::vector<JSAMPLE> row(std::size_t(image.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const auto* in =
            reinterpret_cast<const QRgb*>(image.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = in[x];
            JSAMPLE* out = row.data() + x * info.input_components;
            if (ink) {
                out[0] = JSAMPLE(qBlue(p));
                out[1] = JSAMPLE(qGreen(p));
                out[2] = JSAMPLE(qRed(p));
                out[3] = JSAMPLE(qAlpha(p));
            } else if (gray) {
                out[0] = JSAMPLE(qRed(p));
            } else {
                out[0] = JSAMPLE(qRed(p));
                out[1] = JSAMPLE(qGreen(p));
                out[2] = JSAMPLE(qBlue(p));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
    std::free(output);
    return bytes;
}

namespace {

// Entropy-coded bits, most significant first, with a zero byte stuffed after
// every 0xFF and the last byte padded with ones.
class BitWriter {
public:
    void Put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            byte_ = byte_ << 1 | (value >> i & 1);
            if (++filled_ == 8)
                Flush();
        }
    }
    QByteArray Finish()
    {
        while (filled_ != 0)
            Put(1, 1);
        return std::move(out_);
    }

private:
    void Flush()
    {
        out_.append(char(byte_));
        if (byte_ == 0xFF)
            out_.append('\0');
        byte_ = 0;
        filled_ = 0;
    }
    QByteArray out_;
    unsigned byte_ = 0;
    int filled_ = 0;
};

} // namespace

QByteArray MakeScanBomb(int width, int height, int scans, bool fullChroma)
{
    Bytes b;
    b.Be16(0xFFD8);
    b.Be16(0xFFDB).Be16(67).Raw({0}).Append(QByteArray(64, 1));
    // Progressive frame: Y sampled 2 x 2 (or 1 x 1), Cb and Cr 1 x 1.
    const int lumaSampling = fullChroma ? 1 : 2;
    b.Be16(0xFFC2).Be16(17).Raw({8}).Be16(unsigned(height)).Be16(unsigned(width)).Raw({3});
    b.Raw({1, lumaSampling * 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    // DC table: one code, "0", for a difference of size 0. AC table: the end-of-band
    // runs EOB0 .. EOB14 (symbols 0x00 .. 0xE0) with the four-bit codes 0 .. 14.
    b.Be16(0xFFC4).Be16(2 + 17 + 1).Raw({0x00, 1}).Zeros(15).Raw({0});
    b.Be16(0xFFC4).Be16(2 + 17 + 15).Raw({0x10, 0, 0, 0, 15}).Zeros(12);
    for (int r = 0; r < 15; ++r)
        b.Raw({r << 4});

    const int mcuSide = 8 * lumaSampling;
    const long long mcus =
        (long long)((width + mcuSide - 1) / mcuSide) * ((height + mcuSide - 1) / mcuSide);
    auto sos = [&](std::initializer_list<int> components, int ss, int se, int ah, int al) {
        b.Be16(0xFFDA).Be16(unsigned(6 + 2 * components.size())).Raw({int(components.size())});
        for (int c : components)
            b.Raw({c, 0x00});
        b.Raw({ss, se, ah << 4 | al});
    };
    sos({1, 2, 3}, 0, 0, 0, 0);
    BitWriter dc;
    for (long long i = 0; i < mcus * (lumaSampling * lumaSampling + 2); ++i)
        dc.Put(0, 1);
    b.Append(dc.Finish());

    auto blocksOf = [&](int component) {
        return component == 1 ? (long long)((width + 7) / 8) * ((height + 7) / 8) : mcus;
    };
    int written = 1;
    for (int component = 1; component <= 3 && written < scans; ++component)
        for (int k = 1; k < 64 && written < scans; ++k)
            for (int al = 13; al >= 0 && written < scans; --al, ++written) {
                sos({component}, k, k, al == 13 ? 0 : al + 1, al);
                BitWriter ac;
                for (long long left = blocksOf(component); left > 0;) {
                    const long long run = std::min(left, 32767LL);
                    int r = 0;
                    while ((2LL << r) <= run)
                        ++r;
                    ac.Put(unsigned(r), 4);
                    ac.Put(unsigned(run - (1LL << r)), r);
                    left -= run;
                }
                b.Append(ac.Finish());
            }
    return b.Be16(0xFFD9);
}

qsizetype ScanMarkerOffset(const QByteArray& jpeg, int n)
{
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
            static_cast<unsigned char>(jpeg[i + 1]) == 0xDA && n-- == 0)
            return i;
    return -1;
}

QByteArray WithFrameSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xff);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xff);
            return jpeg;
        }
    }
    std::abort();
}

QImage GradientImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                          (x + y) * 255 / std::max(1, width + height - 2));
    }
    return image;
}

int MaxChannelDifference(const QImage& a, const QImage& b)
{
    const QImage ca = a.convertToFormat(QImage::Format_RGB32);
    const QImage cb = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < ca.height(); ++y)
        for (int x = 0; x < ca.width(); ++x) {
            const QRgb p = ca.pixel(x, y), q = cb.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}
