#include "JpegCodec.h"

#include "FileWriting.h"
#include "ImagingError.h"
#include "ImagingLimits.h"
#include "PictureMemory.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <sys/stat.h>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports errors through a callback that must not return. Here it jumps
// back with longjmp into one of the small stage functions below, each of which
// holds the setjmp and no C++ object with a destructor, so no C++ frame is ever
// skipped and no exception crosses libjpeg's C frames. The callers own the
// libjpeg objects and turn a failed stage into an EImagingError.

namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// QImage::Format_RGB32 is 0xffRRGGBB in native order: B, G, R, 0xff in memory.
constexpr J_COLOR_SPACE kRgb32ColorSpace = JCS_EXT_BGRA;
constexpr J_COLOR_SPACE kRgb32InputColorSpace = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32ColorSpace = JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kRgb32InputColorSpace = JCS_EXT_XRGB;
#endif

enum class JpegFailure { Library, Truncated, Corrupt, TooMuchWork };

struct JpegErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    JpegFailure failure;
    // The file ran out. libjpeg then goes on as if an end marker followed; that is
    // harmless unless picture data is still needed.
    bool reachedEnd;
    unsigned scannedComponents; // one bit per component index that a scan carried
    TJpegDecodeWork* work;
    char text[JMSG_LENGTH_MAX];
};

JpegErrorManager& ErrorManagerOf(j_common_ptr info)
{
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

[[noreturn]] void Abandon(j_common_ptr info, JpegFailure failure)
{
    JpegErrorManager& error = ErrorManagerOf(info);
    error.failure = failure;
    (*info->err->format_message)(info, error.text);
    std::longjmp(error.jump, 1);
}

// Any error once the file has run out means it was cut short.
void OnError(j_common_ptr info)
{
    Abandon(info, ErrorManagerOf(info).reachedEnd ? JpegFailure::Truncated : JpegFailure::Library);
}

// Warnings that leave the picture whole.
bool IsHarmlessWarning(int code)
{
    return code == JWRN_EXTRANEOUS_DATA || code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR ||
           code == JWRN_BOGUS_ICC || code == JWRN_NOT_SEQUENTIAL;
}

qint64 DivideRoundingUp(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

// Counts the scan whose header libjpeg has just read, in the blocks its data
// covers: an interleaved scan goes over whole MCUs of its components, a scan of
// one component over that component's own blocks. The picture's blocks are those
// of one interleaved pass over every component, what a baseline file decodes, so
// no scan is more than one pass. A scan that would take the total past the
// budget is refused before its data is read.
void CountScan(j_decompress_ptr info, JpegErrorManager& error)
{
    int maxH = 1, maxV = 1;
    for (int i = 0; i < info->num_components; ++i) {
        const jpeg_component_info& c = info->comp_info[i];
        if (c.h_samp_factor < 1 || c.h_samp_factor > 4 || c.v_samp_factor < 1 ||
            c.v_samp_factor > 4)
            return; // libjpeg refuses the frame before any scan data is read
        maxH = std::max(maxH, c.h_samp_factor);
        maxV = std::max(maxV, c.v_samp_factor);
    }
    const qint64 mcusAcross = DivideRoundingUp(info->image_width, qint64(maxH) * DCTSIZE);
    const qint64 mcusDown = DivideRoundingUp(info->image_height, qint64(maxV) * DCTSIZE);
    auto ownBlocks = [&](const jpeg_component_info& c) {
        return DivideRoundingUp(qint64(info->image_width) * c.h_samp_factor, qint64(maxH) * DCTSIZE) *
               DivideRoundingUp(qint64(info->image_height) * c.v_samp_factor,
                                qint64(maxV) * DCTSIZE);
    };
    auto mcuBlocks = [&](jpeg_component_info* const* components, int count) {
        qint64 perMcu = 0;
        for (int i = 0; i < count; ++i)
            perMcu += qint64(components[i]->h_samp_factor) * components[i]->v_samp_factor;
        return mcusAcross * mcusDown * perMcu;
    };

    TJpegDecodeWork& work = *error.work;
    if (work.pictureBlocks == 0) {
        if (info->num_components == 1) {
            work.pictureBlocks = ownBlocks(info->comp_info[0]);
        } else {
            jpeg_component_info* all[MAX_COMPONENTS];
            for (int i = 0; i < info->num_components && i < MAX_COMPONENTS; ++i)
                all[i] = &info->comp_info[i];
            work.pictureBlocks = mcuBlocks(all, std::min(info->num_components, MAX_COMPONENTS));
        }
    }
    const qint64 blocks = info->comps_in_scan == 1 ? ownBlocks(*info->cur_comp_info[0])
                                                   : mcuBlocks(info->cur_comp_info, info->comps_in_scan);
    if (work.scanBlocks + blocks > kMaxJpegBlockPasses * work.pictureBlocks)
        Abandon(reinterpret_cast<j_common_ptr>(info), JpegFailure::TooMuchWork);
    work.scanBlocks += blocks;
    ++work.scans;
    for (int i = 0; i < info->comps_in_scan; ++i)
        error.scannedComponents |= 1u << info->cur_comp_info[i]->component_index;
}

// The end of file is noted: it matters only if data is still needed then. Every
// other warning means missing or damaged picture data: libjpeg would go on and
// fill the rest with grey, so decoding stops instead. Each scan is counted
// against the work budget when its header has been read.
void OnDecodeMessage(j_common_ptr info, int level)
{
    JpegErrorManager& error = ErrorManagerOf(info);
    const int code = info->err->msg_code;
    if (level < 0) {
        if (code == JWRN_JPEG_EOF)
            error.reachedEnd = true;
        else if (!IsHarmlessWarning(code))
            Abandon(info, error.reachedEnd ? JpegFailure::Truncated : JpegFailure::Corrupt);
    } else if (code == JTRC_SOS_PARAMS) {
        CountScan(reinterpret_cast<j_decompress_ptr>(info), error);
    }
}

// Whether the scans read so far hold the whole picture: every component in a
// sequential file, every coefficient down to its last bit in a progressive one.
bool EveryScanRead(const jpeg_decompress_struct& info, unsigned scannedComponents)
{
    if (!info.progressive_mode)
        return scannedComponents == (1u << info.num_components) - 1;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

void OnEncodeMessage(j_common_ptr, int) {}

struct JpegDecoder {
    jpeg_decompress_struct info;
    JpegErrorManager error;
};

struct JpegDecoderDeleter {
    void operator()(JpegDecoder* decoder) const
    {
        jpeg_destroy_decompress(&decoder->info); // harmless on a zeroed struct
        delete decoder;
    }
};

bool ReadHeaderStage(JpegDecoder& decoder, std::FILE* file, TJpegDecodeWork& work)
{
    decoder.error.work = &work;
    decoder.info.err = jpeg_std_error(&decoder.error.pub);
    decoder.error.pub.error_exit = OnError;
    decoder.error.pub.emit_message = OnDecodeMessage;
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_create_decompress(&decoder.info);
    jpeg_stdio_src(&decoder.info, file);
    jpeg_read_header(&decoder.info, TRUE);
    return true;
}

// For a progressive or multi-scan file this reads every scan.
bool StartStage(JpegDecoder& decoder)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_start_decompress(&decoder.info);
    return true;
}

unsigned char Product255(unsigned a, unsigned b)
{
    return (unsigned char)((a * b + 127) / 255);
}

// Rows go straight into the image; only CMYK needs a row buffer and a
// conversion, which reads Adobe files as inverted (0 = full ink).
// The rows from the current one up to `end` (exclusive) go to pixels, stride apart.
bool ReadRowsStage(JpegDecoder& decoder, unsigned char* pixels, std::ptrdiff_t stride,
                   JSAMPLE* cmykRow, JDIMENSION end)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_decompress_struct* info = &decoder.info;
    const JDIMENSION start = info->output_scanline;
    if (!cmykRow) {
        JSAMPROW rows[16];
        while (info->output_scanline < end) {
            const JDIMENSION first = info->output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(16, end - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = pixels + static_cast<std::ptrdiff_t>(first - start + i) * stride;
            jpeg_read_scanlines(info, rows, count);
        }
        return true;
    }
    const bool inverted = info->saw_Adobe_marker;
    while (info->output_scanline < end) {
        unsigned char* out =
            pixels + static_cast<std::ptrdiff_t>(info->output_scanline - start) * stride;
        JSAMPROW row = cmykRow;
        jpeg_read_scanlines(info, &row, 1);
        for (JDIMENSION x = 0; x < info->output_width; ++x) {
            const JSAMPLE* in = cmykRow + 4 * x;
            unsigned c = in[0], m = in[1], y = in[2], k = in[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            reinterpret_cast<QRgb*>(out)[x] =
                qRgb(Product255(c, k), Product255(m, k), Product255(y, k));
        }
    }
    return true;
}

// Narrows the output to the columns [x, x + width), widened by libjpeg to whole iMCUs
// on the left; x and width come back as the columns actually delivered.
bool CropStage(JpegDecoder& decoder, JDIMENSION& x, JDIMENSION& width)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_crop_scanline(&decoder.info, &x, &width);
    return true;
}

bool SkipStage(JpegDecoder& decoder, JDIMENSION rows)
{
    if (setjmp(decoder.error.jump))
        return false;
    JDIMENSION skipped = 0;
    while (skipped < rows) {
        const JDIMENSION step = jpeg_skip_scanlines(&decoder.info, rows - skipped);
        if (step == 0)
            break; // past the last row: the reading that follows finds nothing
        skipped += step;
    }
    return true;
}

// A destination that writes straight into a QByteArray, so the encoded bytes are
// neither copied while the buffer grows in small steps nor once more at the end.
struct ByteArrayDestination {
    jpeg_destination_mgr pub; // first, so libjpeg's pointer to it is a pointer to this
    QByteArray* bytes;
    qsizetype initialSize;
};

void PointAtFreeSpace(ByteArrayDestination& destination, qsizetype used)
{
    destination.pub.next_output_byte =
        reinterpret_cast<JOCTET*>(destination.bytes->data()) + used;
    destination.pub.free_in_buffer = std::size_t(destination.bytes->size() - used);
}

void GrowDestination(j_compress_ptr info, ByteArrayDestination& destination, qsizetype size)
{
    const qsizetype used = destination.bytes->size() - qsizetype(destination.pub.free_in_buffer);
    bool grown = true;
    try {
        destination.bytes->resize(size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) // the error exit jumps, so not from inside the handler
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    PointAtFreeSpace(destination, used);
}

void StartDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<ByteArrayDestination*>(info->dest);
    destination.bytes->clear();
    GrowDestination(info, destination, destination.initialSize);
}

boolean EmptyDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<ByteArrayDestination*>(info->dest);
    // libjpeg asks only when the buffer is full.
    destination.pub.free_in_buffer = 0;
    const qsizetype size = destination.bytes->size();
    if (size > std::numeric_limits<qsizetype>::max() / 2)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    GrowDestination(info, destination, size * 2);
    return TRUE;
}

void FinishDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<ByteArrayDestination*>(info->dest);
    destination.bytes->resize(destination.bytes->size() - qsizetype(destination.pub.free_in_buffer));
}

struct JpegEncoder {
    jpeg_compress_struct info;
    JpegErrorManager error;
    ByteArrayDestination destination;
};

struct JpegEncoderDeleter {
    void operator()(JpegEncoder* encoder) const
    {
        jpeg_destroy_compress(&encoder->info);
        delete encoder;
    }
};

bool EncodeStage(JpegEncoder& encoder, QByteArray& output, const unsigned char* pixels,
                 std::ptrdiff_t stride, JDIMENSION width, JDIMENSION height, int quality)
{
    encoder.info.err = jpeg_std_error(&encoder.error.pub);
    encoder.error.pub.error_exit = OnError;
    encoder.error.pub.emit_message = OnEncodeMessage;
    if (setjmp(encoder.error.jump))
        return false;
    jpeg_create_compress(&encoder.info);
    // About one byte a pixel holds most pictures at the highest quality; the
    // buffer doubles when it does not.
    encoder.destination.pub.init_destination = StartDestination;
    encoder.destination.pub.empty_output_buffer = EmptyDestination;
    encoder.destination.pub.term_destination = FinishDestination;
    encoder.destination.bytes = &output;
    encoder.destination.initialSize =
        std::clamp<qsizetype>(qsizetype(width) * qsizetype(height), 4096, qsizetype(64) << 20);
    encoder.info.dest = &encoder.destination.pub;
    encoder.info.image_width = width;
    encoder.info.image_height = height;
    encoder.info.input_components = 4;
    encoder.info.in_color_space = kRgb32InputColorSpace;
    jpeg_set_defaults(&encoder.info);
    jpeg_set_quality(&encoder.info, quality, TRUE);
    jpeg_start_compress(&encoder.info, TRUE);
    while (encoder.info.next_scanline < height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPROW>(
            pixels + static_cast<std::ptrdiff_t>(encoder.info.next_scanline) * stride);
        jpeg_write_scanlines(&encoder.info, &row, 1);
    }
    jpeg_finish_compress(&encoder.info);
    return true;
}

[[noreturn]] void RaiseDecodeFailure(const QString& path, const QString& text)
{
    throw EImagingError((path + QStringLiteral("\r\n") + text).toStdString());
}

[[noreturn]] void RaiseDecodeFailure(const QString& path, const JpegErrorManager& error)
{
    const QString detail = QString::fromLocal8Bit(error.text);
    switch (error.failure) {
    case JpegFailure::Truncated:
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのデータが途中で切れています。"));
    case JpegFailure::Corrupt:
        RaiseDecodeFailure(path,
                           QStringLiteral("JPEG ファイルのデータが壊れています。(%1)").arg(detail));
    case JpegFailure::TooMuchWork:
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのスキャンが多すぎます "
                                                "(画像全体の %1 回分を超える復号が必要です)。")
                                     .arg(kMaxJpegBlockPasses));
    case JpegFailure::Library:
        break;
    }
    RaiseDecodeFailure(path, QStringLiteral("不正な JPEG ファイルです。(%1)").arg(detail));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

namespace {

// An open JPEG file with its header read, checked and set up for decoding into
// QImage::Format_RGB32 (or CMYK rows to convert), not yet started. The decoder
// counts its work into `work`, which must outlive it.
struct OpenJpeg {
    std::unique_ptr<std::FILE, FileCloser> file; // outlives the decoder that reads it
    std::unique_ptr<JpegDecoder, JpegDecoderDeleter> decoder;
    bool cmyk = false;
};

OpenJpeg OpenJpegFile(const QString& path, TJpegDecodeWork& work)
{
    OpenJpeg open;
    const QByteArray nativePath = QFile::encodeName(path);
    open.file.reset(std::fopen(nativePath.constData(), "rbe"));
    std::FILE* file = open.file.get();
    if (!file)
        throw EImagingError(CannotOpenFileText(nativePath.toStdString(), std::strerror(errno)));
    struct stat fileInfo {};
    if (::fstat(fileno(file), &fileInfo) != 0)
        throw EImagingError(CannotOpenFileText(nativePath.toStdString(), std::strerror(errno)));
    if (S_ISDIR(fileInfo.st_mode))
        throw EImagingError(CannotOpenFileText(nativePath.toStdString(), std::strerror(EISDIR)));

    open.decoder.reset(new JpegDecoder{});
    JpegDecoder* decoder = open.decoder.get();
    if (!ReadHeaderStage(*decoder, file, work))
        RaiseDecodeFailure(path, decoder->error);
    jpeg_decompress_struct& info = decoder->info;

    const qint64 width = info.image_width;
    const qint64 height = info.image_height;
    if (width * height * 4 > kMaxPictureBytes)
        RaiseDecodeFailure(
            path, QStringLiteral("画像が大きすぎます (%1)。").arg(PixelSizeText(width, height)));
    // The IJG library this format was built around never decoded arithmetic
    // coding; refusing it also keeps the size check below sound.
    if (info.arith_code)
        RaiseDecodeFailure(path,
                           QStringLiteral("算術符号化の JPEG ファイルには対応していません。"));
    // With Huffman coding every 8x8 block of every component takes at least one
    // bit, in sequential and progressive files alike. A file smaller than that
    // cannot hold the picture it claims: refuse it before any memory is taken.
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += qint64(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    if (fileInfo.st_size < blocks / 8)
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのデータが途中で切れています。"));

    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        info.out_color_space = kRgb32ColorSpace;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        open.cmyk = true;
        break;
    default:
        RaiseDecodeFailure(path, QStringLiteral("対応していない色形式の JPEG ファイルです。"));
    }
    info.scale_num = 1;
    info.scale_denom = 1;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.quantize_colors = FALSE;
    return open;
}

} // namespace

QImage DecodeJpegFile(const QString& path)
{
    TJpegDecodeWork work;
    return DecodeJpegFile(path, work);
}

QImage DecodeJpegFile(const QString& path, TJpegDecodeWork& work)
{
    work = TJpegDecodeWork();
    const OpenJpeg open = OpenJpegFile(path, work);
    JpegDecoder* decoder = open.decoder.get();
    jpeg_decompress_struct& info = decoder->info;
    const bool cmyk = open.cmyk;
    const qint64 width = info.image_width;
    const qint64 height = info.image_height;

    if (!StartStage(*decoder))
        RaiseDecodeFailure(path, decoder->error);

    QImage image =
        NewPictureImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    if (image.isNull())
        RaiseOutOfPictureMemory(path, width, height);
    std::vector<JSAMPLE> cmykRow(cmyk ? std::size_t(info.output_width) * 4 : 0);
    if (!ReadRowsStage(*decoder, image.bits(), image.bytesPerLine(),
                       cmyk ? cmykRow.data() : nullptr, info.output_height))
        RaiseDecodeFailure(path, decoder->error);
    // jpeg_finish_decompress is not called: every row is in, and what follows the
    // last scan (trailing bytes) does not change the picture. A file that ends
    // early is whole when its scans held every part of the picture: only its end
    // marker is missing, as cameras and interrupted copies leave it.
    if (decoder->error.reachedEnd && !EveryScanRead(info, decoder->error.scannedComponents))
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのデータが途中で切れています。"));
    return image;
}

QImage DecodeJpegRegion(const QString& path, const QRect& rect)
{
    if (rect.isEmpty())
        return QImage();
    TJpegDecodeWork work;
    const OpenJpeg open = OpenJpegFile(path, work);
    JpegDecoder* decoder = open.decoder.get();
    jpeg_decompress_struct& info = decoder->info;
    const QRect picture(0, 0, int(info.image_width), int(info.image_height));

    QImage region = NewPictureImage(rect.width(), rect.height());
    if (region.isNull())
        RaiseOutOfPictureMemory(path, rect.width(), rect.height());
    region.fill(Qt::white);
    const QRect inside = rect & picture;
    if (inside.isEmpty())
        return region;

    if (!StartStage(*decoder))
        RaiseDecodeFailure(path, decoder->error);
    // A pixel's colour depends on its neighbours (chroma upsampling, block smoothing),
    // which libjpeg replaces by copies of the edge where a crop or a skip ends. Decoding
    // two iMCUs more on every side keeps those edges away from the pixels wanted, so
    // they come out exactly as in a decode of the whole picture.
    const int marginX = 2 * info.max_h_samp_factor * DCTSIZE;
    const int marginY = 2 * info.max_v_samp_factor * DCTSIZE;
    const QRect decoded = inside.adjusted(-marginX, -marginY, marginX, marginY) & picture;
    JDIMENSION cropX = JDIMENSION(decoded.x());
    JDIMENSION cropWidth = JDIMENSION(decoded.width());
    if (cropWidth < info.output_width && !CropStage(*decoder, cropX, cropWidth))
        RaiseDecodeFailure(path, decoder->error);
    if (decoded.y() > 0 && !SkipStage(*decoder, JDIMENSION(decoded.y())))
        RaiseDecodeFailure(path, decoder->error);

    // Rows of the decoded width, a few at a time, copied into the region as they come.
    constexpr int kBandRows = 16;
    QImage band = NewImage(int(info.output_width), kBandRows, QImage::Format_RGB32);
    if (band.isNull())
        RaiseOutOfPictureMemory(path, info.output_width, kBandRows);
    std::vector<JSAMPLE> cmykRow(open.cmyk ? std::size_t(info.output_width) * 4 : 0);
    const int copyFrom = inside.x() - int(cropX);
    const std::size_t copyBytes = std::size_t(inside.width()) * 4;
    const int toX = inside.x() - rect.x();
    for (int y = decoded.y(); y < inside.bottom() + 1;) {
        const int rows = std::min(kBandRows, inside.bottom() + 1 - y);
        if (!ReadRowsStage(*decoder, band.bits(), band.bytesPerLine(),
                           open.cmyk ? cmykRow.data() : nullptr, JDIMENSION(y + rows)))
            RaiseDecodeFailure(path, decoder->error);
        for (int i = 0; i < rows; ++i) {
            if (y + i < inside.y())
                continue;
            std::memcpy(region.scanLine(y + i - rect.y()) + std::size_t(toX) * 4,
                        band.constScanLine(i) + std::size_t(copyFrom) * 4, copyBytes);
        }
        y += rows;
    }
    // The rows below are never read: the decoder is dropped here. Scans missing at the
    // end of the file leave every row of a progressive picture unfinished.
    if (decoder->error.reachedEnd && !EveryScanRead(info, decoder->error.scannedComponents))
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのデータが途中で切れています。"));
    return region;
}

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        throw EImagingError("JPEG に変換する画像がありません。");
    const QImage source =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : ConvertedImage(image, QImage::Format_RGB32);
    if (source.isNull())
        throw EImagingError(QStringLiteral("画像のメモリを確保できません (%1)。")
                                .arg(PixelSizeText(image.width(), image.height()))
                                .toStdString());
    return EncodeJpegRows(source.constBits(), source.bytesPerLine(), source.width(),
                          source.height(), quality);
}

QByteArray EncodeJpegRows(const uchar* firstRow, qsizetype bytesPerLine, int width, int height,
                          int quality)
{
    if (firstRow == nullptr || width <= 0 || height <= 0)
        throw EImagingError("JPEG に変換する画像がありません。");
    QByteArray output;
    std::unique_ptr<JpegEncoder, JpegEncoderDeleter> encoder(new JpegEncoder{});
    if (!EncodeStage(*encoder, output, firstRow, bytesPerLine, static_cast<JDIMENSION>(width),
                     static_cast<JDIMENSION>(height), std::clamp(quality, 1, 100)))
        throw EImagingError(std::string("JPEG に変換できません。(") + encoder->error.text + ")");
    return output;
}

void SaveJpegFile(const QImage& image, const QString& path, int quality)
{
    SaveBytesToFile(EncodeJpeg(image, quality), path);
}
