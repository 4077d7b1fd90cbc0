#include "imaging/JpegBands.h"

#include "imaging/ColourProfile.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegCore.h"
#include "imaging/PictureFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <vector>

std::unique_ptr<TJpegBands> TJpegBands::Open(const QString& path, TOrientationRule rule)
{
    // The loader decodes these names with our decoder; anything else goes its own way.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        return nullptr;
    std::unique_ptr<TJpegBands> bands;
    try {
        auto file = std::make_unique<TPictureFile>(QFile::encodeName(path).toStdString());
        bands.reset(new TJpegBands(path, std::move(file)));
        TJpegReader& reader = *bands->FReader;
        if (!reader.Streams())
            return nullptr;
        if (rule == TOrientationRule::Upright && reader.Orientation() != 1)
            return nullptr;
        reader.Start();
    } catch (const std::exception&) {
        return nullptr; // the loader reads the file again and gives its message
    }
    return bands;
}

TJpegBands::TJpegBands(const QString& path, std::unique_ptr<TPictureFile> file)
    : FPath(path), FFile(std::move(file)), FWork(std::make_unique<TJpegDecodeWork>()),
      FReader(std::make_unique<TJpegReader>(*FFile, *FWork))
{
    const std::vector<unsigned char>& icc = FReader->IccProfile();
    FHasProfile = !icc.empty();
    if (FHasProfile)
        FColourSpace = ColourSpaceOfProfile(
            QByteArray(reinterpret_cast<const char*>(icc.data()), qsizetype(icc.size())));
}

TJpegBands::~TJpegBands() = default;

QSize TJpegBands::Size() const
{
    return {FReader->Width(), FReader->Height()};
}

void TJpegBands::Tag(QImage& band) const
{
    if (FHasProfile)
        band.setColorSpace(FColourSpace);
}

int TJpegBands::NextRow() const
{
    return FReader->NextRow();
}

void TJpegBands::Read(uchar* pixels, qsizetype stride, int end)
{
    if (end <= NextRow())
        return;
    try {
        FReader->ReadBand(pixels, stride, end);
    } catch (const EJpegFault& fault) {
        RaiseJpegDecodeFailure(FPath, fault);
    }
}

void TJpegBands::Pass(int end)
{
    constexpr int kRows = 16;
    const qsizetype stride = qsizetype(FReader->Width()) * 4;
    std::vector<uchar> scratch;
    end = std::min(end, FReader->Height());
    while (NextRow() < end) {
        if (scratch.empty())
            scratch.resize(std::size_t(stride) * kRows);
        Read(scratch.data(), stride, std::min(end, NextRow() + kRows));
    }
}
