// Colour profiles in saved banners: the picture's profile embedded with the pixels
// unchanged (JPEG, PNG, WebP through WebpWithIccProfile), or the pixels converted to
// sRGB without one; nothing else of the picture's file written.
#include "export/BannerExport.h"
#include "fileio/FileBatch.h"
#include "imaging/ColourProfile.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCore.h"
#include "imaging/PictureLoader.h"
#include "imaging/WebpProfile.h"
#include "tests/imaging/ProfileFixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <webp/mux.h>

#include <cmath>

namespace {

QByteArray WebpOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The pixels of an encoded image, without its colour space.
QImage Decoded(const QByteArray& bytes)
{
    return Untagged(QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32));
}

// Adobe RGB's profile grown by `extra` bytes, the size in its header too.
QByteArray GrownProfile(qsizetype extra)
{
    QByteArray profile = AdobeRgbProfile() + QByteArray(extra, '\0');
    const quint32 size = quint32(profile.size());
    const char header[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return profile.replace(0, 4, QByteArray(header, 4));
}

// What another reader finds: exiftool's copies of the embedded profiles, one call for
// every file, each written as the file's path with ".icc" added.
void ExtractProfilesWithExiftool(const QStringList& paths)
{
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"),
                   QStringList{QStringLiteral("-q"), QStringLiteral("-b"),
                               QStringLiteral("-ICC_Profile"), QStringLiteral("-W"),
                               QStringLiteral("%d%f.%e.icc")} +
                       paths);
    EXPECT_TRUE(exiftool.waitForFinished(60000)) << "exiftool (libimage-exiftool-perl) is missing";
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little CMS's conversion of untagged pixels from a profile to sRGB (relative
// colorimetric), through tificc.
QImage LcmsToSrgb(const QImage& pixels, const QByteArray& profile)
{
    QTemporaryDir dir;
    QFile icc(dir.filePath("in.icc"));
    EXPECT_TRUE(icc.open(QIODevice::WriteOnly));
    icc.write(profile);
    icc.close();
    EXPECT_TRUE(Untagged(pixels).save(dir.filePath("in.tif")));
    EXPECT_EQ(QProcess::execute(QStringLiteral("tificc"),
                                {QStringLiteral("-i") + icc.fileName(), QStringLiteral("-t1"),
                                 dir.filePath("in.tif"), dir.filePath("out.tif")}),
              0)
        << "tificc (liblcms2-utils) is missing or failed";
    return QImage(dir.filePath("out.tif")).convertToFormat(QImage::Format_RGB32);
}

struct TDifference {
    int Max = 0;
    double Mean = 0;
};

TDifference ChannelDifference(const QImage& a, const QImage& b)
{
    TDifference d;
    EXPECT_EQ(a.size(), b.size());
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int delta : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                d.Max = std::max(d.Max, std::abs(delta));
                sum += std::abs(delta);
            }
        }
    d.Mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

TExportOptions Options(TBannerFormat format, bool toSrgb = false)
{
    TExportOptions options;
    options.Format = format;
    options.ConvertToSrgb = toSrgb;
    return options;
}

struct TProfileCase {
    const char* Name;
    QByteArray Profile;
    bool LibpngReads = true; // Qt's PNG reader finds it (libpng takes it)
};

std::vector<TProfileCase> Profiles()
{
    return {{"Adobe RGB", AdobeRgbProfile()},
            {"Display P3", DisplayP3Profile()},
            {"unreadable by Qt", UnreadableRgbProfile()},
            {"past one APP2 marker", GrownProfile(150000)},
            // Version 4 profiles whose length is not a multiple of 4, which libpng refuses;
            // the second as large as a JPEG's markers hold, past libpng's reading limit.
            {"Adobe RGB grown by 2 bytes", GrownProfile(2), false},
            {"16.7 MB", GrownProfile(qsizetype(kMaxJpegIccProfileBytes) - AdobeRgbProfile().size()),
             false}};
}

TEST(BannerProfile, SavedBannersCarryThePictureProfileWithTheirPixelsUnchanged)
{
    QTemporaryDir dir;
    std::vector<std::pair<QString, QByteArray>> saved; // each file and its profile
    for (const TProfileCase& p : Profiles()) {
        QImage picture = ColourfulImage(64, 40);
        picture.setColorSpace(QColorSpace::fromIccProfile(p.Profile));
        // Inside the picture (the JPEG encoder reads its rows), and partly outside.
        for (const QRect rect : {QRect(4, 6, 30, 20), QRect(40, 30, 30, 20)}) {
            const TBanner banner(picture, rect);
            const TBanner plain(Untagged(picture), rect);
            const QByteArray webp = WebpOf(plain.ToImage());
            const struct {
                const char* format;
                QByteArray tagged, untagged;
            } outputs[] = {
                {"jpg", EncodeBanner(banner, Options(TBannerFormat::Jpeg)),
                 EncodeBanner(plain, Options(TBannerFormat::Jpeg))},
                {"png", EncodeBanner(banner, Options(TBannerFormat::Png)),
                 EncodeBanner(plain, Options(TBannerFormat::Png))},
                {"webp", WebpWithIccProfile(webp, EmbeddedProfile(banner.ToImage())), webp},
            };
            for (const auto& o : outputs) {
                SCOPED_TRACE(std::string(p.Name) + " " + o.format);
                // Qt's PNG reader drops a profile it or libpng cannot read; exiftool and
                // our own reader find it below.
                if (qstrcmp(o.format, "png") != 0 ||
                    (QColorSpace::fromIccProfile(p.Profile).isValid() && p.LibpngReads)) {
                    EXPECT_EQ(QImage::fromData(o.tagged).colorSpace().iccProfile(), p.Profile);
                }
                EXPECT_EQ(Decoded(o.tagged), Decoded(o.untagged));
                const QString path = dir.filePath(
                    QStringLiteral("banner-%1.%2").arg(saved.size()).arg(QLatin1String(o.format)));
                SaveBytesToFile(o.tagged, path);
                saved.emplace_back(path, p.Profile);
            }
        }
    }
    QStringList paths;
    for (const auto& file : saved)
        paths.append(file.first);
    ExtractProfilesWithExiftool(paths);
    for (const auto& [path, profile] : saved) {
        EXPECT_EQ(FileBytes(path + QStringLiteral(".icc")), profile) << path.toStdString();
        // The program opens its banners with their profile.
        EXPECT_EQ(LoadPictureFile(path).colorSpace().iccProfile(), profile) << path.toStdString();
    }
}

// A JPEG holds at most 255 APP2 chunks of a profile; a larger one (from a PNG) is
// refused with the reason rather than dropped, which would change the colours.
TEST(BannerProfile, JpegRefusesAProfileLargerThanItsChunksHold)
{
    const QByteArray huge = GrownProfile(17 << 20);
    QImage picture = ColourfulImage(64, 40);
    picture.setColorSpace(QColorSpace::fromIccProfile(huge));
    ASSERT_EQ(picture.colorSpace().iccProfile(), huge);
    for (const QRect rect : {QRect(0, 0, 20, 10), QRect(50, 30, 20, 10)}) {
        try {
            EncodeBanner(TBanner(picture, rect), TBannerFormat::Jpeg);
            ADD_FAILURE() << "no error";
        } catch (const EImagingError& error) {
            EXPECT_STREQ(error.what(), "JPEG に変換できません。(ICC profile too large)");
        }
    }
    EXPECT_EQ(
        QImage::fromData(EncodeBanner(TBanner(picture, QRect(0, 0, 20, 10)), TBannerFormat::Png))
            .size(),
        QSize(20, 10));
}

TEST(BannerProfile, BatchAndSaveBannerCarryTheProfile)
{
    QImage picture = ColourfulImage(64, 40);
    picture.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QByteArray p3 = picture.colorSpace().iccProfile();
    QTemporaryDir dir;
    SaveBanner(TBanner(picture, QRect(0, 0, 20, 10)), Options(TBannerFormat::Png),
               dir.filePath("one.png"));
    EXPECT_EQ(QImage(dir.filePath("one.png")).colorSpace().iccProfile(), p3);
    TBatchSaver saver(
        {TBanner(picture, QRect(0, 0, 20, 10)), TBanner(picture, QRect(20, 0, 20, 10))}, dir.path(),
        QStringLiteral("grid"), TBannerFormat::Jpeg);
    ASSERT_EQ(saver.Run().written, 2);
    for (const QString& path : saver.TargetPaths())
        EXPECT_EQ(QImage(path).colorSpace().iccProfile(), p3) << path.toStdString();
}

// Qt's PNG writer would write the text a picture brought from its file (tEXt chunks).
TEST(BannerProfile, PictureTextNeverReachesTheFile)
{
    QImage picture = ColourfulImage(40, 20);
    const QByteArray untouched =
        EncodeBanner(TBanner(picture, QRect(0, 0, 20, 10)), TBannerFormat::Png);
    picture.setText(QStringLiteral("Comment"), QStringLiteral("at home, 35.6N 139.7E"));
    for (const QRect rect : {QRect(0, 0, 20, 10), QRect(30, 15, 20, 10)})
        for (const TBannerFormat format :
             {TBannerFormat::Png, TBannerFormat::Jpeg, TBannerFormat::Bmp}) {
            const QByteArray saved = EncodeBanner(TBanner(picture, rect), format);
            EXPECT_FALSE(saved.contains("35.6N"));
            EXPECT_FALSE(saved.contains("Comment"));
        }
    EXPECT_EQ(EncodeBanner(TBanner(picture, QRect(0, 0, 20, 10)), TBannerFormat::Png), untouched);
}

TEST(ConvertedToSrgb, MatchesLittleCmsAndLeavesNoProfile)
{
    const QImage pixels = ColourfulImage(256, 256);
    for (const TProfileCase& p : {TProfileCase{"Adobe RGB", AdobeRgbProfile()},
                                  TProfileCase{"Display P3", DisplayP3Profile()}}) {
        SCOPED_TRACE(p.Name);
        QImage picture = pixels;
        picture.setColorSpace(QColorSpace::fromIccProfile(p.Profile));
        const QImage reference = LcmsToSrgb(pixels, p.Profile);
        const QImage converted = ConvertedToSrgb(picture);
        EXPECT_FALSE(converted.colorSpace().isValid());
        // Measured on this picture: at most 1 level apart, about 0.04 on average.
        const TDifference d = ChannelDifference(converted, reference);
        EXPECT_LE(d.Max, 1);
        EXPECT_LT(d.Mean, 0.1);

        const TBanner banner(picture, QRect(10, 10, 200, 100));
        const QByteArray png = EncodeBanner(banner, Options(TBannerFormat::Png, true));
        EXPECT_FALSE(png.contains("iCCP"));
        EXPECT_LE(ChannelDifference(Decoded(png), reference.copy(10, 10, 200, 100)).Max, 1);
        const QByteArray jpeg = EncodeBanner(banner, Options(TBannerFormat::Jpeg, true));
        EXPECT_FALSE(jpeg.contains("ICC_PROFILE"));
        EXPECT_EQ(Decoded(jpeg),
                  Decoded(EncodeBanner(TBanner(converted, banner.Rect()), TBannerFormat::Jpeg)));
    }
}

TEST(ConvertedToSrgb, KeepsAlphaAndLeavesWhatItCannotConvert)
{
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 30, 40, 128));
    translucent.setColorSpace(QColorSpace::fromIccProfile(AdobeRgbProfile()));
    const QImage converted = ConvertedToSrgb(translucent);
    EXPECT_EQ(converted.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(converted.pixel(1, 1)), 128);
    EXPECT_GT(qRed(converted.pixel(1, 1)), 200); // Adobe RGB's red is beyond sRGB's

    // Without its profile, a picture Qt cannot convert would show wrong colours.
    QImage unreadable = ColourfulImage(8, 8);
    unreadable.setColorSpace(QColorSpace::fromIccProfile(UnreadableRgbProfile()));
    const QImage kept = ConvertedToSrgb(unreadable);
    EXPECT_EQ(Untagged(kept), Untagged(unreadable));
    EXPECT_EQ(kept.colorSpace().iccProfile(), UnreadableRgbProfile());
}

// WebP bytes with EXIF and XMP beside an old profile (libwebpmux's own assembly).
QByteArray WebpWithMetadata(const QByteArray& webp)
{
    const WebPData input{reinterpret_cast<const uint8_t*>(webp.constData()),
                         std::size_t(webp.size())};
    WebPMux* mux = WebPMuxCreate(&input, 1);
    const QByteArray exif("Exif\0\0GPS 35.6N", 15), xmp("<x:xmpmeta/>"), icc = AdobeRgbProfile();
    for (const auto& [id, bytes] :
         {std::pair{"EXIF", exif}, std::pair{"XMP ", xmp}, std::pair{"ICCP", icc}}) {
        const WebPData chunk{reinterpret_cast<const uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size())};
        EXPECT_EQ(WebPMuxSetChunk(mux, id, &chunk, 1), WEBP_MUX_OK);
    }
    WebPData output;
    WebPDataInit(&output);
    EXPECT_EQ(WebPMuxAssemble(mux, &output), WEBP_MUX_OK);
    QByteArray bytes(reinterpret_cast<const char*>(output.bytes), qsizetype(output.size));
    WebPDataClear(&output);
    WebPMuxDelete(mux);
    return bytes;
}

TEST(WebpWithIccProfile, ReplacesTheProfileAndDropsOtherMetadata)
{
    const QByteArray plain = WebpOf(ColourfulImage(30, 20));
    const QByteArray busy = WebpWithMetadata(plain);
    ASSERT_TRUE(busy.contains("EXIF"));
    const QByteArray p3 = DisplayP3Profile();
    for (const QByteArray& icc : {p3, QByteArray()}) {
        const QByteArray out = WebpWithIccProfile(busy, icc);
        EXPECT_FALSE(out.contains("35.6N"));
        EXPECT_FALSE(out.contains("xmpmeta"));
        EXPECT_EQ(QImage::fromData(out).colorSpace().iccProfile(), icc);
        EXPECT_EQ(Decoded(out), Decoded(plain));
    }
    // Without any metadata left, the simple header is back: the plain file itself.
    EXPECT_EQ(WebpWithIccProfile(plain, {}), plain);
    EXPECT_THROW(WebpWithIccProfile(QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), p3), EImagingError);
    EXPECT_THROW(WebpWithIccProfile(QByteArray(), p3), EImagingError);
}

} // namespace
