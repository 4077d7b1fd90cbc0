#include "imaging/ImageWriting.h"

#include "fileio/FileBatch.h"
#include "imaging/ImagingError.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

[[noreturn]] void RaiseCannotWrite(const QString& path, const QString& reason)
{
    throw EImagingError(
        (path + QStringLiteral("\r\nファイルを保存できません。") + reason).toStdString());
}

} // namespace

void SaveImageToFile(const QImage& image, const QString& path, const char* format)
{
    if (image.isNull())
        RaiseCannotWrite(path, QStringLiteral("保存する画像がありません。"));
    // Encoded in memory first, so that a failing encoder touches no file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        RaiseCannotWrite(path, writer.errorString());
    buffer.close();
    SaveBytesToFile(bytes, path);
}

