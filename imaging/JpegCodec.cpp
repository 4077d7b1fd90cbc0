#include "imaging/JpegCodec.h"

#include "imaging/ColourProfile.h"
#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureMemory.h"
#include "imaging/RectOverlap.h"
#include "imaging/Upright.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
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
        RaiseDecodeFailure(path, QCoreApplication::translate(
                                     "JpegCodec", "JPEG ファイルのデータが途中で切れています。"));
    case TJpegFault::Corrupt:
        RaiseDecodeFailure(path, QCoreApplication::translate(
                                     "JpegCodec", "JPEG ファイルのデータが壊れています。(%1)")
                                     .arg(detail));
    case TJpegFault::TooMuchWork:
        RaiseDecodeFailure(path, QCoreApplication::translate(
                                     "JpegCodec", "JPEG ファイルのスキャンが多すぎます "
                                                  "(画像全体の %1 回分を超える復号が必要です)。")
                                     .arg(kMaxJpegBlockPasses));
    case TJpegFault::TooLarge:
        RaiseDecodeFailure(path, PictureTooLargeText(fault.Width(), fault.Height()));
    case TJpegFault::TooMuchMemory:
        RaiseDecodeFailure(path, QCoreApplication::translate(
                                     "JpegCodec", "%1この JPEG ファイルの復号には "
                                                  "%2 MB のメモリが必要です (上限 %3 MB)。")
                                     .arg(PictureTooLargeText(fault.Width(), fault.Height()))
                                     .arg((fault.Bytes() + (1 << 20) - 1) >> 20)
                                     .arg(kMaxJpegCoefficientBytes >> 20));
    case TJpegFault::ArithmeticCoding:
        RaiseDecodeFailure(
            path, QCoreApplication::translate("JpegCodec",
                                              "算術符号化の JPEG ファイルには対応していません。"));
    case TJpegFault::UnsupportedColour:
        RaiseDecodeFailure(path, QCoreApplication::translate(
                                     "JpegCodec", "対応していない色形式の JPEG ファイルです。"));
    case TJpegFault::OutOfMemory:
        RaiseOutOfPictureMemory(path, fault.Width(), fault.Height());
    case TJpegFault::Library:
        break;
    }
    RaiseDecodeFailure(
        path,
        QCoreApplication::translate("JpegCodec", "不正な JPEG ファイルです。(%1)").arg(detail));
}

std::string NothingToEncode()
{
    return QCoreApplication::translate("JpegCodec", "JPEG に変換する画像がありません。")
        .toStdString();
}

// The picture's embedded colour profile travels with it as its colour space. Set on the
// finished picture: a transformed QImage (QImage::transformed) drops its colour space.
void TagWithProfile(QImage& picture, const TJpegReader& reader)
{
    const std::vector<unsigned char>& icc = reader.IccProfile();
    if (icc.empty())
        return;
    picture.setColorSpace(ColourSpaceOfProfile(
        QByteArray(reinterpret_cast<const char*>(icc.data()), qsizetype(icc.size()))));
}

} // namespace

void RaiseJpegDecodeFailure(const QString& path, const EJpegFault& fault)
{
    RaiseDecodeFailure(path, fault);
}

QImage DecodeJpegFile(const QString& path, TOrientationRule rule)
{
    TJpegDecodeWork work;
    return DecodeJpegFile(path, work, rule);
}

QImage DecodeJpegFile(const QString& path, TJpegDecodeWork& work, TOrientationRule rule)
{
    const TPictureFile file(QFile::encodeName(path).toStdString());
    return DecodeJpegFile(file, work, rule);
}

QImage DecodeJpegFile(const TPictureFile& file, TJpegDecodeWork& work, TOrientationRule rule)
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
        if (rule == TOrientationRule::Upright)
            image = TurnedUpright(image, reader.Orientation(), path);
        TagWithProfile(image, reader);
        return image;
    } catch (const EJpegFault& fault) {
        RaiseDecodeFailure(path, fault);
    }
}

QImage DecodeJpegReduced(const QString& path, int minSide, TOrientationRule rule, QSize* picture)
{
    const TPictureFile file(QFile::encodeName(path).toStdString());
    TJpegDecodeWork work;
    try {
        TJpegReader reader(file, work);
        const int side = std::max(reader.Width(), reader.Height());
        int denominator = 8;
        while (denominator > 1 && (side + denominator - 1) / denominator < minSide)
            denominator /= 2;
        reader.SetScale(denominator);
        reader.Start();
        QImage image = NewPictureImage(reader.OutputWidth(), reader.OutputHeight());
        if (image.isNull())
            RaiseOutOfPictureMemory(path, reader.OutputWidth(), reader.OutputHeight());
        reader.ReadAll(image.bits(), image.bytesPerLine());
        const int orientation = rule == TOrientationRule::Upright ? reader.Orientation() : 1;
        if (picture)
            *picture = SwapsSides(orientation) ? QSize(reader.Height(), reader.Width())
                                               : QSize(reader.Width(), reader.Height());
        return TurnedUpright(image, orientation, path);
    } catch (const EJpegFault& fault) {
        RaiseDecodeFailure(path, fault);
    }
}

QImage DecodeJpegRegion(const QString& path, const QRect& rect, TOrientationRule rule)
{
    if (rect.isEmpty())
        return QImage();
    return DecodeJpegPart(
               path, [&](const QSize&) { return rect; }, rule, TJpegPartExtent::WholeRect)
        .Pixels;
}

TJpegPart DecodeJpegPart(const QString& path, const std::function<QRect(const QSize&)>& rectOf,
                         TOrientationRule rule, TJpegPartExtent extent)
{
    const TPictureFile file(QFile::encodeName(path).toStdString());
    TJpegDecodeWork work;
    try {
        TJpegReader reader(file, work);
        const int orientation = rule == TOrientationRule::Upright ? reader.Orientation() : 1;
        const QSize upright = SwapsSides(orientation) ? QSize(reader.Height(), reader.Width())
                                                      : QSize(reader.Width(), reader.Height());
        const QRect rect = rectOf(upright);
        if (rect.isEmpty())
            return {};
        QRect wanted = rect;
        if (extent == TJpegPartExtent::OnPicture) {
            wanted = RectOverlap(rect, QRect(QPoint(0, 0), upright));
            // A rectangle that misses the picture keeps its first pixel, which is white.
            if (wanted.isEmpty())
                wanted = QRect(rect.topLeft(), QSize(1, 1));
        }
        // The part of the stored picture that shows as the rectangle, decoded and turned.
        const TPixelRect stored =
            StoredRect({wanted.x(), wanted.y(), wanted.width(), wanted.height()}, reader.Width(),
                       reader.Height(), orientation);
        QImage region = NewPictureImage(int(stored.Width), int(stored.Height));
        if (region.isNull())
            RaiseOutOfPictureMemory(path, stored.Width, stored.Height);
        region.fill(Qt::white);
        // A rectangle that misses the picture stays white (a mirrored one's place may
        // then lie beyond the int range).
        if (stored.X < reader.Width() && stored.X + stored.Width > 0 &&
            stored.Y < reader.Height() && stored.Y + stored.Height > 0)
            reader.DecodeRegion(int(stored.X), int(stored.Y), int(stored.Width), int(stored.Height),
                                region.bits(), region.bytesPerLine());
        region = TurnedUpright(region, orientation, path);
        TagWithProfile(region, reader);
        return {rect, region, wanted};
    } catch (const EJpegFault& fault) {
        RaiseDecodeFailure(path, fault);
    }
}

QByteArray EncodeJpeg(const QImage& image, int quality, const QByteArray& iccProfile)
{
    return EncodeJpeg(image, TJpegEncoding{.Quality = quality}, iccProfile);
}

QByteArray EncodeJpeg(const QImage& image, const TJpegEncoding& encoding,
                      const QByteArray& iccProfile)
{
    if (image.isNull())
        throw EImagingError(NothingToEncode());
    const QImage source =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : ConvertedImage(image, QImage::Format_RGB32);
    if (source.isNull())
        throw EImagingError(OutOfPictureMemoryText(image.width(), image.height()).toStdString());
    return EncodeJpegRows(source.constBits(), source.bytesPerLine(), source.width(),
                          source.height(), encoding, iccProfile);
}

QByteArray EncodeJpegRows(const uchar* firstRow, qsizetype bytesPerLine, int width, int height,
                          const TJpegEncoding& encoding, const QByteArray& iccProfile)
{
    if (firstRow == nullptr || width <= 0 || height <= 0)
        throw EImagingError(NothingToEncode());
    QByteArray output;
    try {
        EncodeJpegPixels(firstRow, bytesPerLine, width, height, encoding, JpegOutputInto(output),
                         std::string_view(iccProfile.constData(), std::size_t(iccProfile.size())));
    } catch (const EJpegFault& fault) {
        throw EImagingError(QCoreApplication::translate("JpegCodec", "JPEG に変換できません。(%1)")
                                .arg(QString::fromStdString(fault.Detail()))
                                .toStdString());
    }
    return output;
}
