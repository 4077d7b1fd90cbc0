#include "imaging/HeifCodec.h"

#include "i18n/Language.h"
#include "imaging/ColourProfile.h"
#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace {

// libheif refuses, before reading any pixel, pictures and grid tiles wider or taller than
// this (its message names the limit); below it, the picture's bytes are checked against
// kMaxPictureBytes as a JPEG's are. No real picture comes near either.
constexpr int kMaxHeifSide = 65535;

QString FileNameOf(const TPictureFile& file)
{
    return QFile::decodeName(QByteArray::fromStdString(file.Name()));
}

[[noreturn]] void RaiseUnreadable(const TPictureFile& file, const char* reason)
{
    throw EImagingError(
        (FileNameOf(file) + QStringLiteral("\r\n") +
         QCoreApplication::translate("PictureLoader", "画像ファイルを読み込めません。(%1)")
             .arg(QString::fromUtf8(reason)))
            .toStdString());
}

[[noreturn]] void RaiseTooLarge(const TPictureFile& file, qint64 width, qint64 height)
{
    throw EImagingError((FileNameOf(file) + QStringLiteral("\r\n") +
                         QCoreApplication::translate("PictureLoader", "画像が大きすぎます (%1)。")
                             .arg(PixelSizeText(width, height)))
                            .toStdString());
}

// libheif's reader over the one open descriptor: it reads the boxes it needs and the
// coded data of the items it decodes, never more than the file holds.
struct TFileReader {
    const TPictureFile& File;
    std::int64_t Position = 0;
};

std::int64_t ReaderPosition(void* user)
{
    return static_cast<TFileReader*>(user)->Position;
}

int ReaderRead(void* data, std::size_t size, void* user)
{
    auto* reader = static_cast<TFileReader*>(user);
    if (reader->File.ReadAt(reader->Position, data, size) != size)
        return 1;
    reader->Position += std::int64_t(size);
    return 0;
}

int ReaderSeek(std::int64_t position, void* user)
{
    auto* reader = static_cast<TFileReader*>(user);
    if (position < 0 || position > reader->File.Size())
        return 1;
    reader->Position = position;
    return 0;
}

heif_reader_grow_status ReaderWaitForSize(std::int64_t size, void* user)
{
    return size <= static_cast<TFileReader*>(user)->File.Size()
               ? heif_reader_grow_status_size_reached
               : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader kFileReader{.reader_api_version = 1,
                              .get_position = ReaderPosition,
                              .read = ReaderRead,
                              .seek = ReaderSeek,
                              .wait_for_file_size = ReaderWaitForSize};

struct TContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct THandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct TImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct TNclxFree {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};

// The file's context and its primary picture's handle, the header read and checked.
struct TOpenedHeif {
    TFileReader Reader;
    std::unique_ptr<heif_context, TContextFree> Context;
    std::unique_ptr<heif_image_handle, THandleRelease> Primary;
    int Width = 0;
    int Height = 0;

    explicit TOpenedHeif(const TPictureFile& file) : Reader{file}, Context(heif_context_alloc())
    {
        if (!Context)
            RaiseUnreadable(file, "libheif");
        heif_context_set_maximum_image_size_limit(Context.get(), kMaxHeifSide);
        heif_error error =
            heif_context_read_from_reader(Context.get(), &kFileReader, &Reader, nullptr);
        if (error.code != heif_error_Ok)
            RaiseUnreadable(file, error.message);
        heif_image_handle* primary = nullptr;
        error = heif_context_get_primary_image_handle(Context.get(), &primary);
        Primary.reset(primary);
        if (error.code != heif_error_Ok)
            RaiseUnreadable(file, error.message);
        // Upright: libheif gives the size after the rotation and the crop.
        Width = heif_image_handle_get_width(Primary.get());
        Height = heif_image_handle_get_height(Primary.get());
        if (Width <= 0 || Height <= 0)
            throw EImagingError(
                file.Name() + "\r\n" +
                InLanguage("画像サイズがゼロです。", "The picture's size is zero."));
        if (qint64(Width) * Height * 4 > kMaxPictureBytes)
            RaiseTooLarge(file, Width, Height);
    }
};

// The colour space of a picture described by nclx values: its primaries, and a transfer
// curve Qt knows. BT.709's camera curve and its relatives are taken as sRGB's, which
// displays show them with. sRGB itself, unspecified values and the HDR curves (PQ, HLG)
// give none.
QColorSpace ColourSpaceOfNclx(const heif_color_profile_nclx& nclx)
{
    if (nclx.color_primaries == heif_color_primaries_unspecified)
        return {};
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0.0f;
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_IEC_61966_2_1:
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
        break;
    case heif_transfer_characteristic_linear:
        transfer = QColorSpace::TransferFunction::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    default:
        return {};
    }
    if (nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 &&
        transfer == QColorSpace::TransferFunction::SRgb)
        return {};
    const QColorSpace space(QPointF(nclx.color_primary_white_x, nclx.color_primary_white_y),
                            QPointF(nclx.color_primary_red_x, nclx.color_primary_red_y),
                            QPointF(nclx.color_primary_green_x, nclx.color_primary_green_y),
                            QPointF(nclx.color_primary_blue_x, nclx.color_primary_blue_y), transfer,
                            gamma);
    // Kept as the profile Qt makes of it, as a read profile is kept.
    return space.isValid() ? KeptColourSpace(space) : QColorSpace();
}

QColorSpace ColourSpaceOf(const heif_image_handle* handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        if (size == 0 || size > std::size_t(kMaxIccProfileBytes))
            return {};
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return ColourSpaceOfProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok)
            return {};
        const std::unique_ptr<heif_color_profile_nclx, TNclxFree> owned(nclx);
        return ColourSpaceOfNclx(*nclx);
    }
    default:
        return {};
    }
}

// A sample of `bits` bits (8 to 16), as libheif gives it in 16-bit little-endian
// interleaved rows, reduced to 8 bits with rounding: the nearest of the 256 levels.
std::uint8_t Reduced(const std::uint8_t* sample, int maximum)
{
    const int value = std::min<int>(sample[0] | sample[1] << 8, maximum);
    return std::uint8_t((value * 255 + maximum / 2) / maximum);
}

// The decoded picture's interleaved rows into a new RGB32 or ARGB32 image.
QImage ToQImage(const heif_image* decoded, bool alpha, int depth, const TPictureFile& file)
{
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* rows =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!rows || width <= 0 || height <= 0)
        RaiseUnreadable(file, "libheif");
    QImage image =
        alpha ? NewImage(width, height, QImage::Format_ARGB32) : NewPictureImage(width, height);
    if (image.isNull())
        RaiseOutOfPictureMemory(FileNameOf(file), width, height);
    const int channels = alpha ? 4 : 3;
    const int maximum = (1 << depth) - 1;
    const int sampleBytes = depth > 8 ? 2 : 1;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rows + qsizetype(y) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += channels * sampleBytes) {
            std::array<std::uint8_t, 4> rgba{0, 0, 0, 255};
            for (int c = 0; c < channels; ++c)
                rgba[c] = sampleBytes == 1 ? in[c] : Reduced(in + 2 * c, maximum);
            opaque = opaque && rgba[3] == 255;
            out[x] = qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
    // An alpha channel that is opaque everywhere is dropped, as for every other format.
    if (alpha && opaque)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

bool LooksLikeHeif(const std::uint8_t* head, std::size_t size)
{
    if (size < 12)
        return false;
    return heif_check_filetype(head, int(std::min<std::size_t>(size, 64))) ==
           heif_filetype_yes_supported;
}

void ReadHeifPictureSize(const TPictureFile& file, int& width, int& height)
{
    const TOpenedHeif heif(file);
    width = heif.Width;
    height = heif.Height;
}

QImage DecodeHeifFile(const TPictureFile& file)
{
    const TOpenedHeif heif(file);
    heif_image_handle* handle = heif.Primary.get();
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    const int bits = heif_image_handle_get_luma_bits_per_pixel(handle);
    const bool deep = bits > 8;
    const heif_chroma chroma =
        deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);

    const std::unique_ptr<heif_decoding_options, decltype(&heif_decoding_options_free)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options)
        RaiseOutOfPictureMemory(FileNameOf(file), heif.Width, heif.Height);
    // The bits stay as coded; they are reduced below with rounding, where libheif would
    // cut them off.
    options->convert_hdr_to_8bit = 0;
    heif_image* decoded = nullptr;
    const heif_error error =
        heif_decode_image(handle, &decoded, heif_colorspace_RGB, chroma, options.get());
    const std::unique_ptr<heif_image, TImageRelease> owned(decoded);
    if (error.code == heif_error_Memory_allocation_error)
        RaiseOutOfPictureMemory(FileNameOf(file), heif.Width, heif.Height);
    if (error.code != heif_error_Ok || !decoded)
        RaiseUnreadable(file, error.message);
    const int depth =
        deep ? heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved) : 8;
    if (depth < 8 || depth > 16)
        RaiseUnreadable(file, "bit depth");
    QImage image = ToQImage(decoded, alpha, depth, file);
    if (image.width() != heif.Width || image.height() != heif.Height)
        throw EImagingError(
            SizeMismatchText(file.Name(), heif.Width, heif.Height, image.width(), image.height()));
    image.setColorSpace(ColourSpaceOf(handle));
    return image;
}
