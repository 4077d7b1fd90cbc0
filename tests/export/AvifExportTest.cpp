// AVIF banners: what a browser-grade decoder (avifdec) reads back, the choices followed,
// the picture's profile kept and nothing else of its file written.
#include "export/BannerExport.h"
#include "imaging/AvifEncoder.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureLoader.h"
#include "tests/imaging/ProfileFixtures.h"
#include "tests/support/HeifFixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// avifdec's description of a file (--info), empty when it cannot read it.
QString AvifdecInfo(const QString& path)
{
    QProcess avifdec;
    avifdec.start(QStringLiteral("avifdec"), {QStringLiteral("--info"), path});
    if (!avifdec.waitForFinished(600000) || avifdec.exitCode() != 0)
        return {};
    return QString::fromUtf8(avifdec.readAllStandardOutput()).simplified();
}

// A smooth picture: at sharp colour edges avifdec and libheif upsample 4:2:0 chroma
// differently (both within the format's rules), which would hide what is compared.
QImage SmoothPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(40 + x * 180 / width, 200 - y * 150 / height,
                                90 + (x + y) * 60 / (width + height)));
    return image;
}

TEST(AvifExport, BannersAreReadByAvifdecWithTheChoicesAndTheProfile)
{
    QTemporaryDir dir;
    const QImage picture = SmoothPicture(300, 200);
    const QByteArray adobe = AdobeRgbProfile();
    struct Case {
        const char* name;
        TExportOptions options;
        QByteArray profile;
        const char* format;
        double meanTolerance;
    };
    const Case cases[] = {
        {"default.avif", {.Format = TBannerFormat::Avif}, {}, "Format : YUV420", 2.0},
        {"full-chroma.avif",
         {.Format = TBannerFormat::Avif, .AvifQuality = 90, .AvifChroma = TChroma::Full444},
         adobe,
         "Format : YUV444",
         1.5},
        {"fast.avif",
         {.Format = TBannerFormat::Avif, .AvifQuality = 30, .AvifSpeed = 10},
         {},
         "Format : YUV420",
         6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage source = picture;
        source.setColorSpace(c.profile.isEmpty() ? QColorSpace()
                                                 : QColorSpace::fromIccProfile(c.profile));
        const QRect rect(40, 30, 160, 90);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        SaveBanner(TBanner(source, rect), c.options, path);

        const QString info = AvifdecInfo(path);
        ASSERT_FALSE(info.isEmpty());
        EXPECT_TRUE(info.contains(QStringLiteral("Resolution : 160x90"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QLatin1String(c.format))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Bit Depth : 8"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Exif Metadata : Absent")));
        EXPECT_TRUE(info.contains(QStringLiteral("XMP Metadata : Absent")));
        EXPECT_EQ(info.contains(QStringLiteral("ICC Profile : Absent")), c.profile.isEmpty());

        const QImage decoded = AvifdecDecode(path, dir.path());
        EXPECT_LE(MeanChannelDifference(decoded, source.copy(rect)), c.meanTolerance);
        // Read back by the program: the same profile, the same pixels within the codec's
        // loss.
        const QImage loaded = LoadPictureFile(path);
        EXPECT_EQ(loaded.colorSpace().iccProfile(), c.profile);
        EXPECT_LE(MeanChannelDifference(Untagged(loaded), decoded), 1.0);
    }
}

// Quality runs as libavif's later versions map theirs onto the quantizer; the higher
// the quality, the larger the file.
TEST(AvifExport, QualityChoosesTheQuantizer)
{
    const struct {
        int quality;
        int quantizer;
    } cases[] = {{100, 0}, {60, 25}, {50, 32}, {1, 62}, {0, 62}, {101, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AvifQuantizer(c.quality), c.quantizer) << c.quality;

    const QImage picture = ColourfulImage(200, 100);
    EXPECT_LT(EncodeAvif(picture, {.Quality = 30}).size(),
              EncodeAvif(picture, {.Quality = 80}).size());
}

// Transparency is kept, as in PNG and WebP.
TEST(AvifExport, TransparencyIsKept)
{
    QTemporaryDir dir;
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 40, 40, 255));
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            picture.setPixel(x, y, qRgba(40, 40, 200, 0));
    const QString path = dir.filePath(QStringLiteral("clear.avif"));
    SaveBanner(TBanner(picture, picture.rect()), {.Format = TBannerFormat::Avif}, path);
    EXPECT_TRUE(AvifdecInfo(path).contains(QStringLiteral("Alpha : Not premultiplied")));
    const QImage loaded = LoadPictureFile(path);
    EXPECT_EQ(loaded.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(loaded.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(loaded.pixel(50, 5)), 255);
}

TEST(AvifExport, NothingToEncodeIsAnError)
{
    EXPECT_THROW(EncodeAvif(QImage()), EImagingError);
}

} // namespace
