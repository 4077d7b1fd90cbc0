// Banners within a file size: the quality the search finds against a plain loop over every
// quality, the formats that cannot shrink, and batches that refuse before writing.
#include "export/SizeCap.h"

#include "export/BannerExport.h"
#include "imaging/ImagingError.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Photo-like: smooth colour waves with grain, so that the size falls with the quality as
// a photo's does.
QImage PhotoLikePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(29);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24)) - 12;
            auto wave = [&](double fx, double fy, double phase) {
                return std::clamp(int(128 + 90 * std::sin(x * fx + y * fy + phase)) + grain, 0,
                                  255);
            };
            line[x] = qRgb(wave(0.031, 0.017, 0), wave(0.011, 0.043, 1), wave(0.023, -0.029, 2));
        }
    }
    return picture;
}

TBanner PhotoBanner()
{
    return TBanner(PhotoLikePicture(300, 140), QRect(10, 10, 240, 120));
}

TExportOptions AtQuality(TExportOptions options, int quality)
{
    (options.Format == TBannerFormat::Jpeg ? options.JpegQuality : options.WebpQuality) = quality;
    return options;
}

struct TSearchCase {
    const char* Name;
    TBanner Banner;
    TExportOptions Options; // the chosen quality is the top of the search
    int AimedQuality;       // the cap is this quality's size ...
    qint64 CapOffset;       // ... plus this
};

void PrintTo(const TSearchCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SizedSearch : public testing::TestWithParam<TSearchCase> {};

// The quality found is the one a plain loop from the chosen quality down finds, the bytes
// are that quality's, and a handful of encodes found it.
TEST_P(SizedSearch, FindsTheHighestQualityThatFits)
{
    const TSearchCase& c = GetParam();
    const int top =
        c.Options.Format == TBannerFormat::Jpeg ? c.Options.JpegQuality : c.Options.WebpQuality;
    TExportOptions options = c.Options;
    options.MaxFileBytes =
        EncodeBanner(c.Banner, AtQuality(c.Options, c.AimedQuality)).size() + c.CapOffset;
    int expected = 0;
    for (int quality = top; quality >= kMinCappedQuality && expected == 0; --quality)
        if (EncodeBanner(c.Banner, AtQuality(c.Options, quality)).size() <= options.MaxFileBytes)
            expected = quality;
    ASSERT_GT(expected, 0) << "the table's cap should fit at some quality";

    const TSizedEncoding found = EncodeBannerSized(c.Banner, options);
    EXPECT_EQ(found.Quality, expected);
    EXPECT_LE(found.Bytes.size(), options.MaxFileBytes);
    EXPECT_EQ(found.Bytes, EncodeBanner(c.Banner, AtQuality(c.Options, expected)));
    EXPECT_LE(found.Encodes, 9) << "a handful of whole encodes";
    // EncodeBanner and the measure take the cap alike.
    EXPECT_EQ(EncodeBanner(c.Banner, options), found.Bytes);
    const TSavedSize measured = MeasureSavedBanner(c.Banner, options);
    EXPECT_EQ(measured.Bytes, found.Bytes.size());
    EXPECT_EQ(measured.Quality, expected);
}

const TExportOptions kJpeg{};
const TExportOptions kJpeg444Progressive{
    .JpegQuality = 90, .Progressive = true, .Chroma = TChroma::Full444};
const TExportOptions kWebp{.Format = TBannerFormat::Webp};

INSTANTIATE_TEST_SUITE_P(
    Caps, SizedSearch,
    testing::Values(
        TSearchCase{"JpegExactlyAt97", PhotoBanner(), kJpeg, 97, 0},
        TSearchCase{"JpegJustBelow97", PhotoBanner(), kJpeg, 97, -1},
        TSearchCase{"JpegAt72", PhotoBanner(), kJpeg, 72, 0},
        TSearchCase{"JpegBetween50And51", PhotoBanner(), kJpeg, 50, 40},
        TSearchCase{"JpegJustAboveTheFloor", PhotoBanner(), kJpeg, 31, -1},
        TSearchCase{"JpegAtTheFloor", PhotoBanner(), kJpeg, 30, 0},
        TSearchCase{"JpegTopFits", PhotoBanner(), kJpeg, 100, 0},
        TSearchCase{"Jpeg444ProgressiveFrom90", PhotoBanner(), kJpeg444Progressive, 64, 0},
        TSearchCase{"JpegScaledBanner",
                    TBanner(PhotoLikePicture(300, 140), QRect(0, 0, 300, 140), QSize(150, 70)),
                    kJpeg, 80, 0},
        TSearchCase{"JpegPartlyOutsideThePicture",
                    TBanner(PhotoLikePicture(300, 140), QRect(200, 60, 240, 120)), kJpeg, 66, -1},
        // 256 rows and more: the search's predictions come from a sample of the rows.
        TSearchCase{"JpegSampled", TBanner(PhotoLikePicture(420, 330), QRect(10, 10, 400, 300)),
                    kJpeg, 77, 0},
        TSearchCase{"JpegSampledNearTheTop",
                    TBanner(PhotoLikePicture(420, 330), QRect(10, 10, 400, 300)), kJpeg, 98, -1},
        TSearchCase{"WebpSampled", TBanner(PhotoLikePicture(420, 330), QRect(10, 10, 400, 300)),
                    kWebp, 58, -1},
        TSearchCase{"WebpAt70", PhotoBanner(), kWebp, 70, 0},
        TSearchCase{"WebpJustBelow44", PhotoBanner(), kWebp, 44, -1},
        TSearchCase{"WebpFrom100", PhotoBanner(), AtQuality(kWebp, 100), 91, 0}),
    [](const testing::TestParamInfo<TSearchCase>& info) { return std::string(info.param.Name); });

struct TRefusalCase {
    const char* Name;
    TExportOptions Options;
    const char* Message; // {size} and {cap} stand for the byte counts
};

// Too small a cap: the smallest file the format can give and the cap, in the message; and
// a cap that fits changes nothing.
TEST(SizeCap, RefusesWhatCannotFitAndKeepsWhatDoes)
{
    const TBanner banner = PhotoBanner();
    const TRefusalCase cases[] = {
        {"JpegBelowTheFloor", kJpeg,
         "品質を 30 まで下げてもファイルが {size} バイトになり、上限の {cap} "
         "バイトに収まりません。"},
        {"JpegChosenBelowTheFloor", AtQuality(kJpeg, 20),
         "品質を 20 まで下げてもファイルが {size} バイトになり、上限の {cap} "
         "バイトに収まりません。"},
        {"LossyWebp", kWebp,
         "品質を 30 まで下げてもファイルが {size} バイトになり、上限の {cap} "
         "バイトに収まりません。"},
        {"Png",
         {.Format = TBannerFormat::Png},
         "PNG のファイルが {size} バイトになり、上限の {cap} バイトに収まりません。"
         "この形式は品質で小さくできません (JPEG か非可逆の WebP ならできます)。"},
        {"Bmp",
         {.Format = TBannerFormat::Bmp},
         "BMP のファイルが {size} バイトになり、上限の {cap} バイトに収まりません。"
         "この形式は品質で小さくできません (JPEG か非可逆の WebP ならできます)。"},
        {"LosslessWebp",
         {.Format = TBannerFormat::Webp, .WebpLossless = true},
         "可逆圧縮の WebP のファイルが {size} バイトになり、上限の {cap} バイトに収まりません。"
         "この形式は品質で小さくできません (JPEG か非可逆の WebP ならできます)。"},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int floor = std::min(kMinCappedQuality, c.Options.Format == TBannerFormat::Jpeg
                                                          ? c.Options.JpegQuality
                                                          : c.Options.WebpQuality);
        const bool searches = c.Options.Format == TBannerFormat::Jpeg ||
                              (c.Options.Format == TBannerFormat::Webp && !c.Options.WebpLossless);
        const qint64 smallest =
            EncodeBanner(banner, searches ? AtQuality(c.Options, floor) : c.Options).size();

        TExportOptions capped = c.Options;
        capped.MaxFileBytes = smallest - 1;
        std::string expected = c.Message;
        expected.replace(expected.find("{size}"), 6, std::to_string(smallest));
        expected.replace(expected.find("{cap}"), 5, std::to_string(smallest - 1));
        try {
            EncodeBannerSized(banner, capped);
            ADD_FAILURE() << "not refused";
        } catch (const EImagingError& refusal) {
            EXPECT_EQ(std::string(refusal.what()), expected);
        }

        // At the smallest size exactly, it fits; a format without a quality is the bytes it
        // would be without a cap, found by one encode.
        capped.MaxFileBytes = smallest;
        const TSizedEncoding fits = EncodeBannerSized(banner, capped);
        EXPECT_EQ(fits.Bytes.size(), smallest);
        if (!searches) {
            EXPECT_EQ(fits.Bytes, EncodeBanner(banner, c.Options));
            EXPECT_EQ(fits.Encodes, 1);
            EXPECT_EQ(fits.Quality, 0);
        }
    }
}

// A save that does not fit leaves the file there as it was and writes nothing new.
TEST(SizeCap, ARefusedSaveWritesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = folder.filePath("kept.png");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    const TExportOptions options{.Format = TBannerFormat::Png, .MaxFileBytes = 100};
    EXPECT_THROW(SaveBanner(PhotoBanner(), options, kept), EImagingError);
    EXPECT_THROW(SaveBanner(PhotoBanner(), options, folder.filePath("new.png")), EImagingError);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.png"});
}

// A batch with a cap checks every banner before it writes: one that cannot fit refuses the
// whole batch, its file named; when all fit, each file is its banner's sized encoding.
TEST(SizeCap, BatchesRefuseBeforeWritingOrWriteEveryFileWithinTheCap)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage picture = PhotoLikePicture(300, 140);
    // The last banner is plain white, far smaller than the others: a cap between the two
    // refuses only the photo-like ones, the first of which is named.
    std::vector<TBanner> banners{TBanner(picture, QRect(0, 0, 120, 60)),
                                 TBanner(picture, QRect(150, 70, 120, 60)),
                                 TBanner(picture, QRect(400, 0, 120, 60))};
    const qint64 pngSize = EncodeBanner(banners[0], TBannerFormat::Png).size();
    TBatchSaver refused(banners, folder.filePath("out"), "b",
                        TExportOptions{.Format = TBannerFormat::Png, .MaxFileBytes = pngSize - 1});
    const QString problem = refused.RoomProblem();
    EXPECT_TRUE(problem.startsWith(refused.TargetPaths()[0] + "\r\nPNG のファイルが "))
        << problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("out")));

    const TExportOptions options{.JpegQuality = 95, .MaxFileBytes = 3000};
    TBatchSaver saver(banners, folder.filePath("out"), "b", options);
    ASSERT_EQ(saver.RoomProblem(), QString());
    qint64 total = 0;
    for (const TBanner& banner : banners)
        total += EncodeBannerSized(banner, options).Bytes.size();
    EXPECT_EQ(saver.EstimatedBytes(1), total) << "the capped sizes are known once checked";
    const TBatchSaveResult result = saver.Run();
    ASSERT_EQ(result.written, 3) << result.error.toStdString();
    for (std::size_t i = 0; i < banners.size(); ++i) {
        QFile file(saver.TargetPaths()[qsizetype(i)]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_LE(bytes.size(), 3000);
        EXPECT_EQ(bytes, EncodeBannerSized(banners[i], options).Bytes);
    }
}

} // namespace
