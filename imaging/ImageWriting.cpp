#include "imaging/ImageWriting.h"

#include "imaging/ColourProfile.h"
#include "imaging/ImagingError.h"

#include <QBuffer>
#include <QColorSpace>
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
// Written here for every profile: libpng's writer, under Qt's, refuses some a reader
// takes (a version 4 profile whose length is not a multiple of 4, for one) and drops
// them with an English warning on the terminal.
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
    QImage written = image.textKeys().isEmpty() ? image : WithoutText(image);
    const QByteArray icc = EmbeddedProfile(written);
    const bool png = qstricmp(format, "PNG") == 0;
    // A PNG's profile goes in below, never through libpng.
    if (png && written.colorSpace() != QColorSpace())
        written.setColorSpace(QColorSpace());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(written))
        throw EImagingError(QCoreApplication::translate("ImageWriting", "%1 に変換できません。(%2)")
                                .arg(QString::fromLatin1(format), writer.errorString())
                                .toStdString());
    return png && !icc.isEmpty() ? WithPngIccChunk(bytes, icc) : bytes;
}
