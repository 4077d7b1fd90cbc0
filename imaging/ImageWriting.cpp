#include "imaging/ImageWriting.h"

#include "imaging/ColourProfile.h"
#include "imaging/ImagingError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace {

// The image without its text keys, which QImage cannot remove: its pixels and the rest
// of its metadata in an image of their own.
QImage WithoutText(const QImage& image)
{
    QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                image.format());
    bare.setColorTable(image.colorTable());
    // The first setter copies the pixels, away from the image's.
    bare.setDotsPerMeterX(image.dotsPerMeterX());
    bare.setDotsPerMeterY(image.dotsPerMeterY());
    bare.setOffset(image.offset());
    bare.setColorSpace(image.colorSpace());
    return bare;
}

// A PNG's iCCP chunk holding `icc`, put after IHDR (which the PNG's first 33 bytes are).
// Qt's writer writes only the profiles Qt can read.
QByteArray WithPngIccChunk(const QByteArray& png, const QByteArray& icc)
{
    constexpr qsizetype kAfterHeader = 8 + 8 + 13 + 4;
    // qCompress puts the length before the zlib stream.
    const QByteArray deflated = qCompress(icc, 9).mid(4);
    QByteArray chunk =
        QByteArrayLiteral("iCCP") + QByteArrayLiteral("ICC profile") + '\0' + '\0' + deflated;
    const quint32 length = qToBigEndian(quint32(chunk.size() - 4));
    const quint32 crc = qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))));
    chunk.prepend(reinterpret_cast<const char*>(&length), 4);
    chunk.append(reinterpret_cast<const char*>(&crc), 4);
    QByteArray out = png;
    out.insert(kAfterHeader, chunk);
    return out;
}

} // namespace

QByteArray EncodeImage(const QImage& image, const char* format)
{
    // Qt's writers save an image's text keys (a PNG's tEXt chunks): those a picture
    // brought from its file never leave with a banner.
    const QImage written = image.textKeys().isEmpty() ? image : WithoutText(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(written))
        throw EImagingError(QCoreApplication::translate("ImageWriting", "%1 に変換できません。(%2)")
                                .arg(QString::fromLatin1(format), writer.errorString())
                                .toStdString());
    const QByteArray icc = EmbeddedProfile(written);
    if (qstricmp(format, "PNG") == 0 && !icc.isEmpty() && !written.colorSpace().isValid())
        return WithPngIccChunk(bytes, icc);
    return bytes;
}
