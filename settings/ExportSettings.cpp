#include "settings/ExportSettings.h"

#include <algorithm>

namespace {

// A quality below 1 is what a settings value that is no number reads as: it is ignored.
void ReadQuality(int& kept, int quality)
{
    if (quality >= 1)
        kept = std::min(quality, 100);
}

QString ChromaName(TChroma chroma)
{
    return chroma == TChroma::Full444 ? QStringLiteral("444") : QStringLiteral("420");
}

// An unknown name is ignored.
void ReadChroma(TChroma& kept, const QString& name)
{
    if (name == QLatin1String("444"))
        kept = TChroma::Full444;
    else if (name == QLatin1String("420"))
        kept = TChroma::Subsampled420;
}

} // namespace

TExportOptions TExportSettings::Options(TBannerFormat format) const
{
    TExportOptions options = FOptions;
    options.Format = format;
    return options;
}

void TExportSettings::SetOptions(const TExportOptions& options)
{
    const TExportOptions kept = FOptions;
    FOptions = options;
    FOptions.Format = kept.Format;
    FOptions.JpegQuality = kept.JpegQuality;
    FOptions.WebpQuality = kept.WebpQuality;
    FOptions.AvifQuality = kept.AvifQuality;
    FOptions.AvifSpeed = kept.AvifSpeed;
    SetJpegQuality(options.JpegQuality);
    SetWebpQuality(options.WebpQuality);
    SetAvifQuality(options.AvifQuality);
    SetAvifSpeed(options.AvifSpeed);
}

void TExportSettings::SetJpegQuality(int quality)
{
    ReadQuality(FOptions.JpegQuality, quality);
}

QString TExportSettings::Chroma() const
{
    return ChromaName(FOptions.Chroma);
}

void TExportSettings::SetChroma(const QString& chroma)
{
    ReadChroma(FOptions.Chroma, chroma);
}

QString TExportSettings::AvifChroma() const
{
    return ChromaName(FOptions.AvifChroma);
}

void TExportSettings::SetAvifChroma(const QString& chroma)
{
    ReadChroma(FOptions.AvifChroma, chroma);
}

void TExportSettings::SetAvifQuality(int quality)
{
    ReadQuality(FOptions.AvifQuality, quality);
}

void TExportSettings::SetAvifSpeed(int speed)
{
    // Text that is no number reads as 0, the slowest speed: a settings file written by
    // hand gets at worst slow saves.
    if (speed >= 0 && speed <= 10)
        FOptions.AvifSpeed = speed;
}

void TExportSettings::SetWebpQuality(int quality)
{
    ReadQuality(FOptions.WebpQuality, quality);
}
