#include "export/SaveTarget.h"

#include "export/FileNames.h"

#include <optional>

namespace {

std::optional<TBannerFormat> FormatOfFilter(int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return TBannerFormat::Jpeg;
    case 2:
        return TBannerFormat::Bmp;
    case 3:
        return TBannerFormat::Png;
    default:
        return std::nullopt;
    }
}

} // namespace

TSaveTarget ResolveSaveTarget(const QString& chosenName, int filterIndex)
{
    if (const auto known = BannerFormatNamed(ExtractFileExt(chosenName)))
        return {chosenName, *known};
    if (const auto filtered = FormatOfFilter(filterIndex))
        return {chosenName + QLatin1Char('.') + BannerFormatExtension(*filtered), *filtered};
    return {chosenName, TBannerFormat::Bmp};
}
