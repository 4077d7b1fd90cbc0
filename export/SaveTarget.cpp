#include "export/SaveTarget.h"

#include "export/FileNames.h"

#include <QDir>
#include <QFileInfo>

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
    case 4:
        return TBannerFormat::Webp;
    case 5:
        return TBannerFormat::Avif;
    default:
        return std::nullopt;
    }
}

} // namespace

TSaveTarget ResolveSaveTarget(const QString& chosenName, int filterIndex)
{
    if (const auto known = BannerFormatNamed(ExtractFileExt(chosenName).toStdString()))
        return {chosenName, *known};
    if (const auto filtered = FormatOfFilter(filterIndex))
        return {chosenName + QLatin1Char('.') + BannerFormatExtension(*filtered), *filtered};
    return {chosenName, TBannerFormat::Bmp};
}

QString ProposedSaveName(const QString& pictureFileName, QPoint origin, int filterIndex)
{
    const QString base = pictureFileName.isEmpty() ? QStringLiteral("banner")
                                                   : QFileInfo(pictureFileName).completeBaseName();
    const TBannerFormat format = FormatOfFilter(filterIndex).value_or(TBannerFormat::Jpeg);
    // Joined, not formatted: a base name may itself hold "%1".
    return base + QStringLiteral("_%1_%2.").arg(origin.x()).arg(origin.y()) +
           BannerFormatExtension(format);
}

QString SaveStartFolder(const QString& remembered, const QString& pictureFileName)
{
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    if (!pictureFileName.isEmpty())
        return QFileInfo(pictureFileName).absolutePath();
    return QDir::homePath();
}
