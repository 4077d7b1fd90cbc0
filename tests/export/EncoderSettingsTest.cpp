// Each export choice as the written file shows it: JPEG's frame and sampling, sizes
// against the default, WebP's coding and pixels; and that the default choices give the
// classic bytes.
#include "export/EncoderSettings.h"
#include "export/BannerExport.h"
#include "imaging/JpegCodec.h"
#include "tests/support/JpegFrame.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <webp/decode.h>

#include <cstdlib>
#include <optional>

namespace {

// A noisy banner over smooth colour, so that quality, sampling and coding all change
// the size.
TBanner NoisyBanner()
{
    QImage picture(160, 96, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int noise = int(random.bounded(48));
            picture.setPixel(
                x, y,
                qRgb((x * 3 + noise) & 0xFF, (y * 2 + noise) & 0xFF, (x + y + noise / 2) & 0xFF));
        }
    return TBanner(picture, QRect(8, 4, 128, 80));
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// libwebp's own decoder, so that nothing hangs on Qt's plugin.
QImage DecodeWebp(const QByteArray& bytes)
{
    int width = 0, height = 0;
    uint8_t* rgba = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   std::size_t(bytes.size()), &width, &height);
    if (!rgba)
        return {};
    QImage image = QImage(rgba, width, height, QImage::Format_RGBA8888).copy();
    WebPFree(rgba);
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct TJpegCase {
    const char* Name;
    TExportOptions Options;
    int Marker;
    int LumaSampling;      // horizontal and vertical alike
    double MeanDifference; // at most, decoded against the banner
};

void PrintTo(const TJpegCase& c, std::ostream* os)
{
    *os << c.Name;
}

class JpegChoice : public testing::TestWithParam<TJpegCase> {};

TEST_P(JpegChoice, ShowsInTheFrameAndKeepsThePicture)
{
    const TJpegCase& c = GetParam();
    const TBanner banner = NoisyBanner();
    const QByteArray bytes = EncodeBanner(banner, c.Options);
    const std::optional<TJpegFrame> frame = JpegFrameOf(bytes);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Marker, c.Marker);
    EXPECT_EQ(frame->LumaH, c.LumaSampling);
    EXPECT_EQ(frame->LumaV, c.LumaSampling);
    const QImage decoded = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), banner.Size());
    EXPECT_LT(MeanDifference(decoded, banner.ToImage()), c.MeanDifference);
}

INSTANTIATE_TEST_SUITE_P(
    Options, JpegChoice,
    // The noise's colour is what 4:2:0 loses most of.
    testing::Values(TJpegCase{"Default", {}, 0xC0, 2, 7.0},
                    TJpegCase{"Progressive", {.Progressive = true}, 0xC2, 2, 7.0},
                    TJpegCase{"Full444", {.Chroma = TChroma::Full444}, 0xC0, 1, 1.0},
                    TJpegCase{"Optimized", {.OptimizeCoding = true}, 0xC0, 2, 7.0},
                    TJpegCase{"Q85Progressive444",
                              {.JpegQuality = 85, .Progressive = true, .Chroma = TChroma::Full444},
                              0xC2,
                              1,
                              8.0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JpegChoices, SizesFollowQualityAndCoding)
{
    const TBanner banner = NoisyBanner();
    const QByteArray classic = EncodeBanner(banner, TExportOptions{});
    // Optimised coding recodes the same coefficients: the same pixels in fewer bytes.
    const QByteArray optimized = EncodeBanner(banner, TExportOptions{.OptimizeCoding = true});
    EXPECT_LT(optimized.size(), classic.size());
    EXPECT_EQ(QImage::fromData(optimized, "JPEG"), QImage::fromData(classic, "JPEG"));
    EXPECT_GT(EncodeBanner(banner, TExportOptions{.Chroma = TChroma::Full444}).size(),
              classic.size());
    qsizetype larger = classic.size();
    for (int quality : {90, 75, 40, 1}) {
        const qsizetype size = EncodeBanner(banner, TExportOptions{.JpegQuality = quality}).size();
        EXPECT_LT(size, larger) << "quality " << quality;
        larger = size;
    }
    // Out of range, the nearest end.
    EXPECT_EQ(EncodeBanner(banner, TExportOptions{.JpegQuality = 0}),
              EncodeBanner(banner, TExportOptions{.JpegQuality = 1}));
    EXPECT_EQ(EncodeBanner(banner, TExportOptions{.JpegQuality = 250}), classic);
}

// The classic output: JPEG at quality 100 with libjpeg's defaults, whatever the
// other formats' choices; PNG and BMP take no choice at all.
TEST(DefaultChoices, GiveTheClassicBytes)
{
    const TBanner banner = NoisyBanner();
    EXPECT_EQ(EncodeBanner(banner, TExportOptions{}), EncodeJpeg(banner.ToImage(), 100));
    EXPECT_EQ(EncodeBanner(banner, TExportOptions{.WebpQuality = 10, .WebpLossless = true}),
              EncodeBanner(banner, TBannerFormat::Jpeg));
    const TExportOptions everyJpegChoice{
        .JpegQuality = 40, .Progressive = true, .OptimizeCoding = true, .Chroma = TChroma::Full444};
    for (const TBannerFormat format : {TBannerFormat::Png, TBannerFormat::Bmp}) {
        TExportOptions options = everyJpegChoice;
        options.Format = format;
        EXPECT_EQ(EncodeBanner(banner, options), EncodeBanner(banner, format))
            << BannerFormatExtension(format).toStdString();
    }
}

TEST(WebpChoices, LosslessKeepsEveryPixelAndLossyStaysClose)
{
    // Transparency and colour under clear pixels as well.
    QImage picture(64, 40, QImage::Format_ARGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             qRgba(int(random.bounded(256)), x * 4, y * 6,
                                   x < 8    ? 0
                                   : x < 16 ? 128
                                            : 255));
    const TBanner banner(picture, picture.rect());

    const QByteArray lossless =
        EncodeBanner(banner, TExportOptions{.Format = TBannerFormat::Webp, .WebpLossless = true});
    EXPECT_EQ(lossless.mid(12, 4), "VP8L");
    EXPECT_EQ(DecodeWebp(lossless), picture);

    const TBanner opaque = NoisyBanner();
    const QByteArray lossy =
        EncodeBanner(opaque, TExportOptions{.Format = TBannerFormat::Webp, .WebpQuality = 90});
    EXPECT_EQ(lossy.mid(12, 4), "VP8 ") << "no alpha chunk for an opaque banner";
    const QImage decoded = DecodeWebp(lossy);
    ASSERT_EQ(decoded.size(), opaque.Size());
    EXPECT_LT(MeanDifference(decoded, opaque.ToImage()), 8.0);
    EXPECT_LT(EncodeBanner(opaque, TExportOptions{.Format = TBannerFormat::Webp, .WebpQuality = 30})
                  .size(),
              lossy.size());
}

TEST(WebpChoices, APictureTooLargeForWebpIsRefusedClearly)
{
    const QImage wide(kMaxWebpSide + 1, 1, QImage::Format_RGB32);
    try {
        EncodeBanner(TBanner(wide, wide.rect()), TExportOptions{.Format = TBannerFormat::Webp});
        ADD_FAILURE() << "no error raised";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "WebP に変換できません。(幅と高さは 16383 ピクセルまでです)");
    }
}

} // namespace
