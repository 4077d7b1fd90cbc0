#include "export/SizeCap.h"

#include "export/BannerExport.h"
#include "imaging/ImagingError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

bool SearchesQuality(const TExportOptions& options)
{
    return options.Format == TBannerFormat::Jpeg ||
           (options.Format == TBannerFormat::Webp && !options.WebpLossless);
}

int& ChosenQuality(TExportOptions& options)
{
    return options.Format == TBannerFormat::Jpeg ? options.JpegQuality : options.WebpQuality;
}

// Where a quality lies on the axis along which the file size is interpolated. libjpeg
// scales its tables by 5000 / q % below quality 50 and by 200 - 2q % from there (a step
// never below 1), and a JPEG file's size is close to linear in the log of that scale, so
// the log is the axis; lossy WebP's size follows its quality itself closely enough.
double QualityAxis(TBannerFormat format, int quality)
{
    if (format != TBannerFormat::Jpeg)
        return quality;
    const double scale = quality < 50 ? 5000.0 / quality : 200.0 - 2.0 * quality;
    return -std::log(std::max(scale, 1.0));
}

QString FormatName(const TExportOptions& options)
{
    switch (options.Format) {
    case TBannerFormat::Png:
        return QStringLiteral("PNG");
    case TBannerFormat::Bmp:
        return QStringLiteral("BMP");
    case TBannerFormat::Webp:
        return QCoreApplication::translate("SizeCap", "可逆圧縮の WebP");
    case TBannerFormat::Jpeg:
        break;
    }
    return QStringLiteral("JPEG");
}

[[noreturn]] void RefuseTooLarge(const TExportOptions& options, qint64 smallest, int quality)
{
    const QString message =
        quality > 0
            ? QCoreApplication::translate("SizeCap",
                                          "品質を %1 まで下げてもファイルが %2 "
                                          "バイトになり、上限の %3 バイトに収まりません。")
                  .arg(quality)
                  .arg(smallest)
                  .arg(options.MaxFileBytes)
            : QCoreApplication::translate(
                  "SizeCap", "%1 のファイルが %2 バイトになり、上限の %3 バイトに収まりません。"
                             "この形式は品質で小さくできません (JPEG か非可逆の WebP なら"
                             "できます)。")
                  .arg(FormatName(options))
                  .arg(smallest)
                  .arg(options.MaxFileBytes);
    throw EImagingError(message.toStdString());
}

} // namespace

TSizedEncoding EncodeBannerSized(const TBanner& banner, const TExportOptions& options, int threads)
{
    TExportOptions trial = options;
    trial.MaxFileBytes = 0;
    const qint64 cap = options.MaxFileBytes;
    const bool searches = SearchesQuality(options);
    TSizedEncoding result;
    if (searches)
        result.Quality = std::clamp(ChosenQuality(trial), 1, 100);
    // A scaled banner is resampled once, not for every quality tried.
    const TBanner pixels =
        cap > 0 && searches && banner.IsScaled()
            ? TBanner(BannerPixels(banner, options.Format, threads), QRect(QPoint(), banner.Size()))
            : banner;
    auto encode = [&](int quality) {
        if (searches)
            ChosenQuality(trial) = quality;
        ++result.Encodes;
        return EncodeBanner(pixels, trial, threads);
    };

    result.Bytes = encode(result.Quality);
    if (cap <= 0 || result.Bytes.size() <= cap)
        return result;
    if (!searches)
        RefuseTooLarge(options, result.Bytes.size(), 0);
    const int floor = std::min(kMinCappedQuality, result.Quality);
    if (floor == result.Quality)
        RefuseTooLarge(options, result.Bytes.size(), floor);

    // The answer lies between a quality that fits (low) and one that does not (high).
    int high = result.Quality;
    double highLog = std::log(double(result.Bytes.size()));
    int low = floor;
    QByteArray lowBytes = encode(low);
    if (lowBytes.size() > cap)
        RefuseTooLarge(options, lowBytes.size(), floor);
    double lowLog = std::log(double(lowBytes.size()));

    const TBannerFormat format = options.Format;
    const double target = std::log(double(cap));
    int lastMoved = 0; // +1: high moved last, -1: low
    bool bisect = false;
    while (high - low > 1) {
        int quality = 0;
        if (bisect) {
            quality = (low + high + 1) / 2;
        } else {
            // The highest quality at or below where the line between the two ends meets the
            // cap: when the line is right, it fits and the one above does not.
            const double lowAxis = QualityAxis(format, low);
            const double at = lowAxis + (target - lowLog) / (highLog - lowLog) *
                                            (QualityAxis(format, high) - lowAxis);
            quality = low + 1;
            while (quality + 1 < high && QualityAxis(format, quality + 1) <= at)
                ++quality;
        }
        QByteArray bytes = encode(quality);
        const bool fits = bytes.size() <= cap;
        const int moved = fits ? -1 : +1;
        if (fits) {
            low = quality;
            lowBytes = std::move(bytes);
            lowLog = std::log(double(lowBytes.size()));
        } else {
            high = quality;
            highLog = std::log(double(bytes.size()));
        }
        // The same end moving twice running means the line keeps missing on one side: the
        // next step halves the bracket, so the search never takes more than twice a
        // bisection's steps.
        bisect = !bisect && moved == lastMoved;
        lastMoved = moved;
    }
    result.Bytes = std::move(lowBytes);
    result.Quality = low;
    return result;
}

TExportOptions OptionsFound(const TExportOptions& options, const TSizedEncoding& found)
{
    if (found.Quality == 0)
        return options;
    TExportOptions settled = options;
    settled.MaxFileBytes = 0;
    ChosenQuality(settled) = found.Quality;
    return settled;
}

TSavedSize MeasureSavedBanner(const TBanner& banner, const TExportOptions& options, int threads)
{
    const TSizedEncoding encoding = EncodeBannerSized(banner, options, threads);
    return {encoding.Bytes.size(), encoding.Quality};
}
