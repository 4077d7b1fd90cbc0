#include "export/SaveTarget.h"

#include "export/FileNames.h"

#include <QDir>
#include <QFileInfo>

QStringList SaveFilterLabels()
{
    QStringList labels;
    for (const TSaveFilter& filter : kSaveFilters)
        labels << filter.Label.Text();
    return labels;
}

std::optional<TBannerFormat> FormatOfSaveFilter(int filterIndex)
{
    if (filterIndex < 1 || filterIndex > int(kSaveFilters.size()))
        return std::nullopt;
    return kSaveFilters[std::size_t(filterIndex - 1)].Format;
}

TSaveTarget ResolveSaveTarget(const QString& chosenName, int filterIndex)
{
    if (const auto known = BannerFormatNamed(ExtractFileExt(chosenName).toStdString()))
        return {chosenName, *known};
    if (const auto filtered = FormatOfSaveFilter(filterIndex))
        return {chosenName + QLatin1Char('.') + BannerFormatExtension(*filtered), *filtered};
    return {chosenName, TBannerFormat::Bmp};
}

QString ProposedSaveName(const QString& pictureFileName, QPoint origin, int filterIndex)
{
    const QString base = pictureFileName.isEmpty() ? QStringLiteral("banner")
                                                   : QFileInfo(pictureFileName).completeBaseName();
    const TBannerFormat format = FormatOfSaveFilter(filterIndex).value_or(TBannerFormat::Jpeg);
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
