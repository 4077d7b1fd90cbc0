#include "export/SizeCap.h"

#include "export/BannerExport.h"
#include "imaging/ImagingError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Whole encodes guided by the sample's predictions, before the search falls back to halving
// the bracket; a prediction that is right takes two (the answer and the quality above it).
constexpr int kPredictedEncodes = 4;

bool SearchesQuality(const TExportOptions& options)
{
    return options.Format == TBannerFormat::Jpeg ||
           (options.Format == TBannerFormat::Webp && !options.WebpLossless);
}

int& ChosenQuality(TExportOptions& options)
{
    return options.Format == TBannerFormat::Jpeg ? options.JpegQuality : options.WebpQuality;
}

// The search predicts sizes from a sample of the banner: every eighth band of 16 rows (a
// JPEG 4:2:0 block row, a WebP macroblock row), stitched, so the same kind of detail in an
// eighth of the pixels. Smaller banners are searched whole.
constexpr int kBandRows = 16;
constexpr int kBandSpacing = 8;
constexpr int kMinSampledHeight = 2 * kBandRows * kBandSpacing;

QImage SampleOf(const QImage& pixels)
{
    std::vector<int> bands;
    for (int band = kBandSpacing / 2; (band + 1) * kBandRows <= pixels.height();
         band += kBandSpacing)
        bands.push_back(band);
    QImage sample(pixels.width(), int(bands.size()) * kBandRows, pixels.format());
    if (sample.isNull())
        return {};
    sample.setColorSpace(pixels.colorSpace());
    const auto rowBytes = std::size_t(std::min(sample.bytesPerLine(), pixels.bytesPerLine()));
    for (std::size_t i = 0; i < bands.size(); ++i)
        for (int row = 0; row < kBandRows; ++row)
            std::memcpy(sample.scanLine(int(i) * kBandRows + row),
                        pixels.constScanLine(bands[i] * kBandRows + row), rowBytes);
    return sample;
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
    case TBannerFormat::Avif:
        return QStringLiteral("AVIF");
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
    TSizedEncoding result;
    if (!SearchesQuality(options)) {
        result.Bytes = EncodeBanner(banner, trial, threads);
        result.Encodes = 1;
        if (cap > 0 && result.Bytes.size() > cap)
            RefuseTooLarge(options, result.Bytes.size(), 0);
        return result;
    }
    const int top = std::clamp(ChosenQuality(trial), 1, 100);
    if (cap <= 0) {
        ChosenQuality(trial) = top;
        result.Bytes = EncodeBanner(banner, trial, threads);
        result.Quality = top;
        result.Encodes = 1;
        return result;
    }
    const int floor = std::min(kMinCappedQuality, top);

    // The pixels are made once (a scaled banner resampled once), not for every quality.
    const QImage pixels = BannerPixels(banner, options.Format, threads);
    const TBanner whole(pixels, pixels.rect());
    const QImage sampled = pixels.height() >= kMinSampledHeight ? SampleOf(pixels) : QImage();
    const TBanner sample = sampled.isNull() ? whole : TBanner(sampled, sampled.rect());

    std::map<int, QByteArray> wholeBytes;
    std::map<int, qint64> sampleSizes;
    auto encodeWhole = [&](int quality) -> const QByteArray& {
        auto found = wholeBytes.find(quality);
        if (found == wholeBytes.end()) {
            ChosenQuality(trial) = quality;
            ++result.Encodes;
            found = wholeBytes.emplace(quality, EncodeBanner(whole, trial, threads)).first;
        }
        return found->second;
    };
    auto sampleSize = [&](int quality) -> qint64 {
        if (sampled.isNull())
            return encodeWhole(quality).size();
        auto found = sampleSizes.find(quality);
        if (found == sampleSizes.end()) {
            ChosenQuality(trial) = quality;
            ++result.SampleEncodes;
            found = sampleSizes.emplace(quality, EncodeBanner(sample, trial, threads).size()).first;
        }
        return found->second;
    };
    // What the whole banner takes for a byte of the sample, measured again at every whole
    // encode; at first the share of rows.
    double ratio = sampled.isNull() ? 1.0 : double(pixels.height()) / sampled.height();

    // The answer lies above `low` (the highest quality known to fit, or one below the
    // floor) and below `high` (the lowest known not to, or one above the chosen quality).
    int low = floor - 1;
    int high = top + 1;
    while (high - low > 1) {
        int quality = 0;
        if (result.Encodes >= kPredictedEncodes) {
            // The predictions keep missing: halve the bracket.
            quality = (low + high + 1) / 2;
        } else {
            // The highest quality between the two whose predicted size fits, by bisection
            // over the sample (the chosen quality tried first, as a cap that fits it is
            // common); when none is predicted to, the one just above `low`.
            auto fits = [&](int q) { return ratio * double(sampleSize(q)) <= double(cap); };
            int predictedLow = low;
            int predictedHigh = high;
            if (fits(high - 1))
                predictedLow = high - 1;
            else
                predictedHigh = high - 1;
            while (predictedHigh - predictedLow > 1) {
                const int middle = (predictedLow + predictedHigh + 1) / 2;
                (fits(middle) ? predictedLow : predictedHigh) = middle;
            }
            quality = std::max(predictedLow, low + 1);
        }
        const QByteArray& bytes = encodeWhole(quality);
        if (!sampled.isNull())
            ratio = double(bytes.size()) / double(sampleSize(quality));
        // The bracket from every whole encode so far, from the lowest quality up (a small
        // banner's predictions are whole encodes themselves).
        for (const auto& [known, knownBytes] : wholeBytes) {
            if (known <= low || known >= high)
                continue;
            if (knownBytes.size() > cap) {
                high = known;
                break;
            }
            low = known;
        }
    }
    if (low < floor)
        RefuseTooLarge(options, wholeBytes.at(floor).size(), floor);
    result.Bytes = wholeBytes.at(low);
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
