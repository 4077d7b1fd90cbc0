#include "imaging/ImageWriting.h"

#include "imaging/ImagingError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>

QByteArray EncodeImage(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw EImagingError(QCoreApplication::translate("ImageWriting", "%1 に変換できません。(%2)")
                                .arg(QString::fromLatin1(format), writer.errorString())
                                .toStdString());
    return bytes;
}
