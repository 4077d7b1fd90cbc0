#include "imaging/PictureLoader.h"

#include "imaging/BmpCodec.h"
#include "imaging/ColourProfile.h"
#include "imaging/HeifCodec.h"
#include "imaging/ImageIoMessages.h"
#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureChunks.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureFormats.h"
#include "imaging/PictureMemory.h"
#include "imaging/PictureSize.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace {

[[noreturn]] void RaiseLoadFailure(const QString& path, const QString& text)
{
    throw EImagingError((path + QStringLiteral("\r\n") + text).toStdString());
}

// The table's row of a file name; nullptr for an extension it has no row for.
const TPictureFormat* FormatOfPath(const QString& path)
{
    return PictureFormatOfName(QFile::encodeName(path).toStdString());
}

TPictureDecoder DecoderOf(const TPictureFormat* format)
{
    return format ? format->Decoder : TPictureDecoder::QtReader;
}

bool StartsLikeHeif(const TPictureFile& file)
{
    std::array<std::uint8_t, 64> head{};
    return LooksLikeHeif(head.data(), file.ReadAt(0, head.data(), head.size()));
}

bool HasTransparentPixel(const QImage& argb32)
{
    for (int y = 0; y < argb32.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb32.constScanLine(y));
        if (std::any_of(row, row + argb32.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return true;
    }
    return false;
}

// RGB32, or ARGB32 (straight alpha, the stored colours kept) for a picture with at
// least one pixel that is not fully opaque.
QImage Rgb32OrArgb32(const QImage& image, const QString& path)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    QImage converted = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                               : image.convertToFormat(QImage::Format_RGB32);
    if (converted.isNull())
        RaiseLoadFailure(path, OutOfPictureMemoryText(image.width(), image.height()));
    // An alpha channel that is opaque everywhere is dropped: such a picture is cut
    // and saved exactly as one without it.
    if (converted.format() == QImage::Format_ARGB32 && !HasTransparentPixel(converted))
        converted.reinterpretAsFormat(QImage::Format_RGB32);
    return converted;
}

// The orientation tag of a PNG's eXIf chunk or a WebP's EXIF chunk, which Qt 6.4's
// readers leave unread; 1 for the other formats.
int ContainerOrientation(const TPictureFile& picture, const QByteArray& format)
{
    if (format == "png")
        return PngOrientation(picture);
    if (format == "webp")
        return WebpOrientation(picture);
    return 1;
}

// Reads the first picture of a file through Qt's readers, the format found from the
// file's contents (its extension only breaks a tie). Turned upright by the file's
// orientation: TIFF's tag by Qt's reader, a PNG's or WebP's Exif block here (Qt 6.4
// reads neither), with `swapped` telling whether that swapped the stored width and height.
QImage ReadThroughQt(const TPictureFile& picture, const QString& path, TOrientationRule rule,
                     bool& swapped)
{
    swapped = false;
    // The libraries' warnings of a picture that loads concern what is read here on its
    // own (a PNG's profile and Exif block); those of one that does not load say why.
    const TImageIoWarnings warnings;
    QFile file;
    if (!file.open(picture.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw EImagingError(CannotOpenFileText(picture.Name(), file.errorString().toStdString()));

    const QByteArray format = QImageReader::imageFormat(&file);
    TJpegDecodeWork work;
    // A JPEG or a bitmap under another name: the probe, asked first by the name, has
    // refused it unless it knows no such name (and then there is no size to compare).
    if (format == "jpeg")
        return DecodeJpegFile(picture, work, rule);
    if (format == "bmp")
        return LoadBmpFile(picture);
    if (format.isEmpty())
        RaiseLoadFailure(path, QCoreApplication::translate("PictureLoader",
                                                           "読み込めない形式の画像ファイルです。"));

    // Qt refuses anything over its allocation limit (256 MB by default); the size
    // check below bounds what is asked for. The limit is global, so only raised.
    const int limitInMegabytes = static_cast<int>(kMaxPictureBytes >> 20);
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < limitInMegabytes)
        QImageReader::setAllocationLimit(limitInMegabytes);

    file.seek(0);
    QImageReader reader(&file, format);
    reader.setAutoTransform(rule == TOrientationRule::Upright);
    swapped = reader.autoTransform() &&
              reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // Turned here only where Qt's reader found no orientation of its own.
    const int orientation = rule == TOrientationRule::Upright &&
                                    reader.transformation() == QImageIOHandler::TransformationNone
                                ? ContainerOrientation(picture, format)
                                : 1;
    const QSize claimed = reader.size();
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() * 4 > kMaxPictureBytes)
        RaiseLoadFailure(path, PictureTooLargeText(claimed.width(), claimed.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        RaiseLoadFailure(
            path, QCoreApplication::translate("PictureLoader", "画像ファイルを読み込めません。(%1)")
                      .arg(QStringList(QStringList{reader.errorString()} + warnings.Texts())
                               .join(QStringLiteral("; "))));
    // Only a profile embedded in the file is kept. Qt also makes colour spaces of a
    // PNG's sRGB and gAMA chunks, which saved banners never carried, and drops a PNG's
    // profile it cannot read: a PNG's is read here.
    image.setColorSpace(format == "png" ? ColourSpaceOfProfile(ReadPngIccProfile(picture))
                                        : KeptColourSpace(image.colorSpace()));
    // The conversion keeps the colour space, and so does the turn.
    image = Rgb32OrArgb32(image, path);
    if (orientation != 1) {
        image = TurnedUpright(image, orientation, path);
        swapped = SwapsSides(orientation);
    }
    return image;
}

} // namespace

QImage LoadPictureFile(const QString& path, TOrientationRule rule)
{
    const TPictureFormat* format = FormatOfPath(path);
    const bool probed = format && format->Probe;
    // Opened once, for the probe and the decoder alike.
    const TPictureFile file(QFile::encodeName(path).toStdString());

    // A JPEG's decoder asks the probe itself and checks that both agree.
    if (DecoderOf(format) == TPictureDecoder::Jpeg) {
        TJpegDecodeWork work;
        return DecodeJpegFile(file, work, rule);
    }
    // HEIC, HEIF and AVIF, by the name or the contents: libheif reads the size from the
    // file's boxes and refuses a picture too large before decoding anything.
    if (DecoderOf(format) == TPictureDecoder::Heif || StartsLikeHeif(file))
        return DecodeHeifFile(file);
    int probedWidth = 0;
    int probedHeight = 0;
    if (probed)
        ReadPictureSize(file, probedWidth, probedHeight);
    bool swapped = false;
    const QImage picture = DecoderOf(format) == TPictureDecoder::Bmp
                               ? LoadBmpFile(file)
                               : ReadThroughQt(file, path, rule, swapped);
    if (picture.isNull())
        RaiseLoadFailure(
            path, QCoreApplication::translate("PictureLoader", "画像ファイルを読み込めません。"));
    // The probe reads the stored size; a quarter turn upright swaps it.
    const QSize stored = swapped ? picture.size().transposed() : picture.size();
    if (probed && (stored.width() != probedWidth || stored.height() != probedHeight))
        throw EImagingError(SizeMismatchText(file.Name(), probedWidth, probedHeight, stored.width(),
                                             stored.height()));
    return picture;
}

bool PictureTurnsUpright(const QString& path)
{
    // The formats as LoadPictureFile tells them apart: BMP by the name, JPEG by the name
    // or the contents (our decoder), the rest by the contents (Qt's readers).
    const TPictureDecoder decoder = DecoderOf(FormatOfPath(path));
    if (decoder == TPictureDecoder::Bmp)
        return false;
    // The libraries' warnings while the header is read are of no matter here.
    const TImageIoWarnings warnings;
    try {
        const TPictureFile file(QFile::encodeName(path).toStdString());
        if (decoder != TPictureDecoder::Jpeg) {
            QFile device;
            if (!device.open(file.Handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
                return false;
            const QByteArray format = QImageReader::imageFormat(&device);
            if (format.isEmpty() || format == "bmp")
                return false;
            if (format != "jpeg") {
                device.seek(0);
                QImageReader reader(&device, format);
                return reader.transformation() != QImageIOHandler::TransformationNone ||
                       ContainerOrientation(file, format) != 1;
            }
        }
        TJpegDecodeWork work;
        return TJpegReader(file, work).Orientation() != 1;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList OpenedPictureExtensions()
{
    const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
    QStringList extensions;
    for (const TPictureFormat& format : PictureFormats()) {
        const bool opens = format.Decoder != TPictureDecoder::QtReader ||
                           qtFormats.contains(QByteArray(format.QtFormat.data(),
                                                         qsizetype(format.QtFormat.size())));
        if (opens)
            extensions << QString::fromLatin1(format.Extension.substr(1));
    }
    for (const QByteArray& qtFormat : qtFormats) {
        const QString extension = QString::fromLatin1(qtFormat).toLower();
        if (!PictureFormatOfName("." + extension.toStdString()) && !extensions.contains(extension))
            extensions << extension;
    }
    return extensions;
}

bool IsRecognisedPictureName(const QString& fileName)
{
    const TPictureFormat* format = FormatOfPath(fileName);
    return format && format->Recognised;
}
