#include "imaging/WebpCodec.h"

#include "imaging/ImagingError.h"
#include "imaging/PictureMemory.h"

#include <QCoreApplication>

#include <webp/encode.h>

#include <algorithm>
#include <memory>

namespace {

[[noreturn]] void Refuse(const QString& reason)
{
    throw EImagingError(QCoreApplication::translate("WebpCodec", "WebP に変換できません。(%1)")
                            .arg(reason)
                            .toStdString());
}

QString EncoderErrorText(WebPEncodingError error)
{
    switch (error) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
        return QCoreApplication::translate("WebpCodec", "メモリが足りません");
    case VP8_ENC_ERROR_BAD_DIMENSION:
        return QCoreApplication::translate("WebpCodec", "幅と高さは %1 ピクセルまでです")
            .arg(kMaxWebpSide);
    default:
        return QCoreApplication::translate("WebpCodec", "libwebp のエラー %1").arg(int(error));
    }
}

struct TPictureFree {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

} // namespace

QByteArray EncodeWebp(const QImage& image, const TWebpEncoding& encoding)
{
    if (image.isNull())
        throw EImagingError(
            QCoreApplication::translate("WebpCodec", "WebP に変換する画像がありません。")
                .toStdString());
    if (image.width() > kMaxWebpSide || image.height() > kMaxWebpSide)
        Refuse(EncoderErrorText(VP8_ENC_ERROR_BAD_DIMENSION));

    WebPConfig config;
    if (!WebPConfigInit(&config))
        Refuse(QCoreApplication::translate("WebpCodec", "libwebp の版が合いません"));
    if (encoding.Lossless) {
        config.lossless = 1;
        config.exact = 1;
    } else {
        config.quality = float(std::clamp(encoding.Quality, 1, 100));
    }

    // Byte-ordered pixels (R, G, B, A in memory whatever the machine), as libwebp's
    // importers read them.
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels =
        ConvertedImage(image, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    if (pixels.isNull())
        Refuse(EncoderErrorText(VP8_ENC_ERROR_OUT_OF_MEMORY));
    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        Refuse(QCoreApplication::translate("WebpCodec", "libwebp の版が合いません"));
    std::unique_ptr<WebPPicture, TPictureFree> owned(&picture);
    picture.use_argb = config.lossless;
    picture.width = pixels.width();
    picture.height = pixels.height();
    const int imported =
        alpha ? WebPPictureImportRGBA(&picture, pixels.constBits(), int(pixels.bytesPerLine()))
              : WebPPictureImportRGBX(&picture, pixels.constBits(), int(pixels.bytesPerLine()));
    if (!imported)
        Refuse(EncoderErrorText(picture.error_code));

    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    std::unique_ptr<WebPMemoryWriter, void (*)(WebPMemoryWriter*)> written(&writer,
                                                                           WebPMemoryWriterClear);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    if (!WebPEncode(&config, &picture))
        Refuse(EncoderErrorText(picture.error_code));
    return QByteArray(reinterpret_cast<const char*>(writer.mem), qsizetype(writer.size));
}
