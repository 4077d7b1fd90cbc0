#include "FileWriting.h"

#include "ImagingError.h"

#include <QImageWriter>
#include <QSaveFile>

namespace {

[[noreturn]] void RaiseCannotSave(const QString& path, const QString& reason)
{
    throw EImagingError(
        (path + QStringLiteral("\r\nファイルを保存できません。") + reason).toStdString());
}

QSaveFile& OpenForSaving(QSaveFile& file, const QString& path)
{
    if (!file.open(QIODevice::WriteOnly))
        RaiseCannotSave(path, file.errorString());
    return file;
}

void Commit(QSaveFile& file, const QString& path)
{
    if (!file.commit())
        RaiseCannotSave(path, file.errorString());
}

} // namespace

void SaveBytesToFile(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    OpenForSaving(file, path);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        RaiseCannotSave(path, reason);
    }
    Commit(file, path);
}

void SaveImageToFile(const QImage& image, const QString& path, const char* format)
{
    if (image.isNull())
        RaiseCannotSave(path, QStringLiteral("保存する画像がありません。"));
    QSaveFile file(path);
    OpenForSaving(file, path);
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        const QString reason =
            file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        RaiseCannotSave(path, reason);
    }
    Commit(file, path);
}
