#include "settings/ExportSettings.h"

#include <algorithm>

namespace {

// A quality below 1 is what a settings value that is no number reads as: it is ignored.
void ReadQuality(int& kept, int quality)
{
    if (quality >= 1)
        kept = std::min(quality, 100);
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
    SetJpegQuality(options.JpegQuality);
    SetWebpQuality(options.WebpQuality);
}

void TExportSettings::SetJpegQuality(int quality)
{
    ReadQuality(FOptions.JpegQuality, quality);
}

QString TExportSettings::Chroma() const
{
    return FOptions.Chroma == TChroma::Full444 ? QStringLiteral("444") : QStringLiteral("420");
}

void TExportSettings::SetChroma(const QString& chroma)
{
    if (chroma == QLatin1String("444"))
        FOptions.Chroma = TChroma::Full444;
    else if (chroma == QLatin1String("420"))
        FOptions.Chroma = TChroma::Subsampled420;
}

void TExportSettings::SetWebpQuality(int quality)
{
    ReadQuality(FOptions.WebpQuality, quality);
}
