#include "imaging/JpegCodec.h"

#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMemory.h"

#include <QFile>

#include <cstring>

namespace {

[[noreturn]] void RaiseDecodeFailure(const QString& path, const QString& text)
{
    throw EImagingError((path + QStringLiteral("\r\n") + text).toStdString());
}

[[noreturn]] void RaiseDecodeFailure(const QString& path, const EJpegFault& fault)
{
    const QString detail = QString::fromLocal8Bit(fault.Detail());
    switch (fault.Fault()) {
    case TJpegFault::Truncated:
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのデータが途中で切れています。"));
    case TJpegFault::Corrupt:
        RaiseDecodeFailure(path,
                           QStringLiteral("JPEG ファイルのデータが壊れています。(%1)").arg(detail));
    case TJpegFault::TooMuchWork:
        RaiseDecodeFailure(path, QStringLiteral("JPEG ファイルのスキャンが多すぎます "
                                                "(画像全体の %1 回分を超える復号が必要です)。")
                                     .arg(kMaxJpegBlockPasses));
    case TJpegFault::TooLarge:
        RaiseDecodeFailure(path, QStringLiteral("画像が大きすぎます (%1)。")
                                     .arg(PixelSizeText(fault.Width(), fault.Height())));
    case TJpegFault::TooMuchMemory:
        RaiseDecodeFailure(path, QStringLiteral("画像が大きすぎます (%1)。この JPEG ファイルの復号には "
                                                "%2 MB のメモリが必要です (上限 %3 MB)。")
                                     .arg(PixelSizeText(fault.Width(), fault.Height()))
                                     .arg((fault.Bytes() + (1 << 20) - 1) >> 20)
                                     .arg(kMaxJpegCoefficientBytes >> 20));
    case TJpegFault::ArithmeticCoding:
        RaiseDecodeFailure(path,
                           QStringLiteral("算術符号化の JPEG ファイルには対応していません。"));
    case TJpegFault::UnsupportedColour:
        RaiseDecodeFailure(path, QStringLiteral("対応していない色形式の JPEG ファイルです。"));
    case TJpegFault::OutOfMemory:
        RaiseOutOfPictureMemory(path, fault.Width(), fault.Height());
    case TJpegFault::Library:
        break;
    }
    RaiseDecodeFailure(path, QStringLiteral("不正な JPEG ファイルです。(%1)").arg(detail));
}

} // namespace

QImage DecodeJpegFile(const QString& path)
{
    TJpegDecodeWork work;
    return DecodeJpegFile(path, work);
}

QImage DecodeJpegFile(const QString& path, TJpegDecodeWork& work)
{
    const TPictureFile file(QFile::encodeName(path).toStdString());
    return DecodeJpegFile(file, work);
}

QImage DecodeJpegFile(const TPictureFile& file, TJpegDecodeWork& work)
{
    const QString path = QFile::decodeName(file.Name().c_str());
    work = TJpegDecodeWork();
    try {
        TJpegReader reader(file, work);
        reader.Start();
        QImage image = NewPictureImage(reader.Width(), reader.Height());
        if (image.isNull())
            RaiseOutOfPictureMemory(path, reader.Width(), reader.Height());
        reader.ReadAll(image.bits(), image.bytesPerLine());
        return image;
    } catch (const EJpegFault& fault) {
        RaiseDecodeFailure(path, fault);
    }
}

QImage DecodeJpegRegion(const QString& path, const QRect& rect)
{
    if (rect.isEmpty())
        return QImage();
    const TPictureFile file(QFile::encodeName(path).toStdString());
    TJpegDecodeWork work;
    try {
        TJpegReader reader(file, work);
        QImage region = NewPictureImage(rect.width(), rect.height());
        if (region.isNull())
            RaiseOutOfPictureMemory(path, rect.width(), rect.height());
        region.fill(Qt::white);
        reader.DecodeRegion(rect.x(), rect.y(), rect.width(), rect.height(), region.bits(),
                            region.bytesPerLine());
        return region;
    } catch (const EJpegFault& fault) {
        RaiseDecodeFailure(path, fault);
    }
}

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    return EncodeJpeg(image, TJpegEncoding{.Quality = quality});
}

QByteArray EncodeJpeg(const QImage& image, const TJpegEncoding& encoding)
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
                          source.height(), encoding);
}

QByteArray EncodeJpegRows(const uchar* firstRow, qsizetype bytesPerLine, int width, int height,
                          const TJpegEncoding& encoding)
{
    if (firstRow == nullptr || width <= 0 || height <= 0)
        throw EImagingError("JPEG に変換する画像がありません。");
    QByteArray output;
    try {
        EncodeJpegPixels(firstRow, bytesPerLine, width, height, encoding, JpegOutputInto(output));
    } catch (const EJpegFault& fault) {
        throw EImagingError("JPEG に変換できません。(" + fault.Detail() + ")");
    }
    return output;
}
