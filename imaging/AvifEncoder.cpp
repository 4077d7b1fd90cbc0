#include "imaging/AvifEncoder.h"

#include "imaging/ImagingError.h"

#include <QCoreApplication>

#include <avif/avif.h>

#include <algorithm>
#include <memory>

namespace {

[[noreturn]] void RefuseAvif(const QString& reason)
{
    throw EImagingError(QCoreApplication::translate("AvifEncoder", "AVIF に変換できません。(%1)")
                            .arg(reason)
                            .toStdString());
}

void CheckAvif(avifResult result)
{
    if (result == AVIF_RESULT_OUT_OF_MEMORY)
        RefuseAvif(QCoreApplication::translate("AvifEncoder", "メモリが足りません"));
    if (result != AVIF_RESULT_OK)
        RefuseAvif(QString::fromUtf8(avifResultToString(result)));
}

struct TAvifImageDestroy {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};
struct TAvifEncoderDestroy {
    void operator()(avifEncoder* encoder) const { avifEncoderDestroy(encoder); }
};
struct TAvifDataFree {
    void operator()(avifRWData* data) const { avifRWDataFree(data); }
};

} // namespace

int AvifQuantizer(int quality)
{
    return ((100 - std::clamp(quality, 1, 100)) * 63 + 50) / 100;
}

QByteArray EncodeAvif(const QImage& image, const TAvifEncoding& encoding,
                      const QByteArray& iccProfile)
{
    if (image.isNull())
        throw EImagingError(
            QCoreApplication::translate("AvifEncoder", "AVIF に変換する画像がありません。")
                .toStdString());
    if (!avifCodecName(AVIF_CODEC_CHOICE_AOM, AVIF_CODEC_FLAG_CAN_ENCODE))
        RefuseAvif(
            QCoreApplication::translate("AvifEncoder", "libavif に aom の符号化器がありません"));
    // Straight alpha, B G R A in memory on a little-endian machine.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull())
        CheckAvif(AVIF_RESULT_OUT_OF_MEMORY);

    const std::unique_ptr<avifImage, TAvifImageDestroy> coded(
        avifImageCreate(uint32_t(pixels.width()), uint32_t(pixels.height()), 8,
                        encoding.FullChroma ? AVIF_PIXEL_FORMAT_YUV444 : AVIF_PIXEL_FORMAT_YUV420));
    if (!coded)
        CheckAvif(AVIF_RESULT_OUT_OF_MEMORY);
    coded->yuvRange = AVIF_RANGE_FULL;
    coded->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    if (iccProfile.isEmpty()) {
        coded->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
        coded->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    } else {
        avifImageSetProfileICC(coded.get(),
                               reinterpret_cast<const uint8_t*>(iccProfile.constData()),
                               std::size_t(iccProfile.size()));
    }

    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, coded.get());
    rgb.format = AVIF_RGB_FORMAT_BGRA;
    rgb.ignoreAlpha = alpha ? AVIF_FALSE : AVIF_TRUE;
    rgb.pixels = const_cast<uint8_t*>(pixels.constBits()); // only read
    rgb.rowBytes = uint32_t(pixels.bytesPerLine());
    CheckAvif(avifImageRGBToYUV(coded.get(), &rgb));

    const std::unique_ptr<avifEncoder, TAvifEncoderDestroy> encoder(avifEncoderCreate());
    if (!encoder)
        CheckAvif(AVIF_RESULT_OUT_OF_MEMORY);
    encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    encoder->maxThreads = 1;
    encoder->speed = std::clamp(encoding.Speed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
    encoder->minQuantizer = encoder->maxQuantizer = AvifQuantizer(encoding.Quality);
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    avifRWData output = AVIF_DATA_EMPTY;
    const std::unique_ptr<avifRWData, TAvifDataFree> owned(&output);
    CheckAvif(avifEncoderWrite(encoder.get(), coded.get(), &output));
    return QByteArray(reinterpret_cast<const char*>(output.data), qsizetype(output.size));
}
