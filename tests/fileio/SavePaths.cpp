#include "tests/fileio/SavePaths.h"

#include "fileio/FileBatch.h"
#include "imaging/ImageWriting.h"
#include "imaging/ImagingError.h"
#include "kwlib/KWTextUtils.h"
#include "kwlib/LightStr.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <stdexcept>

namespace {

// A grey picture whose BMP file is at least Size bytes, its grey taken from the fill.
QImage PictureFor(const std::string& Bytes)
{
    const int Pixels = static_cast<int>(Bytes.size() / 4) + 1;
    const int Width = 64;
    QImage Picture(Width, (Pixels + Width - 1) / Width, QImage::Format_RGB32);
    Picture.fill(QColor(Bytes.empty() ? 0 : static_cast<unsigned char>(Bytes[0]), 80, 120));
    // Fixed, so that the file does not depend on the screen of the process.
    Picture.setDotsPerMeterX(3780);
    Picture.setDotsPerMeterY(3780);
    return Picture;
}

} // namespace

const std::vector<TWritePath>& AllWritePaths()
{
    static const std::vector<TWritePath> Paths{TWritePath::Bytes, TWritePath::Image,
                                               TWritePath::TextFile, TWritePath::LightStrings,
                                               TWritePath::Batch};
    return Paths;
}

const char* WritePathName(TWritePath Kind)
{
    switch (Kind) {
    case TWritePath::Bytes:
        return "bytes";
    case TWritePath::Image:
        return "image";
    case TWritePath::TextFile:
        return "textfile";
    case TWritePath::LightStrings:
        return "list";
    case TWritePath::Batch:
        return "batch";
    }
    return "?";
}

TWritePath ParseWritePath(const std::string& Name)
{
    for (TWritePath Kind : AllWritePaths())
        if (Name == WritePathName(Kind))
            return Kind;
    throw std::invalid_argument("unknown write path " + Name);
}

std::string Content(int Size, char Fill)
{
    std::string Line(60, Fill);
    Line += "\r\n";
    std::string S;
    for (int Lines = std::max(1, Size / 62); Lines > 0; --Lines)
        S += Line;
    return S;
}

std::string SaveThrough(TWritePath Kind, const std::string& Target, const std::string& Bytes)
{
    const QByteArray Data(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
    const QString Path = QString::fromStdString(Target);
    try {
        switch (Kind) {
        case TWritePath::Bytes:
            SaveBytesToFile(Data, Path);
            break;
        case TWritePath::Image:
            SaveBytesToFile(EncodeImage(PictureFor(Bytes), "BMP"), Path);
            break;
        case TWritePath::TextFile:
            if (!SaveTextFile(Target, Bytes))
                return "false";
            break;
        case TWritePath::LightStrings: {
            TLightStrings List("=");
            List.SetText(Bytes);
            List.SaveToFile(Target);
            break;
        }
        case TWritePath::Batch: {
            TFileBatch Batch;
            Batch.Add(Path, Data);
            Batch.Commit();
            break;
        }
        }
    } catch (const std::exception& E) {
        return E.what();
    }
    return {};
}

std::string ExpectedFile(TWritePath Kind, const std::string& Bytes)
{
    if (Kind != TWritePath::Image)
        return Bytes;
    QByteArray Encoded;
    QBuffer Buffer(&Encoded);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter(&Buffer, "BMP").write(PictureFor(Bytes));
    return Encoded.toStdString();
}
