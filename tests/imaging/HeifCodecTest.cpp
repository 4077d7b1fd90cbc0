#include "tests/imaging/ImagingFixtures.h"
#include "tests/imaging/ProfileFixtures.h"
#include "tests/support/HeifFixtures.h"

#include "imaging/ColourProfile.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureLoader.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <functional>

namespace {

class HeifCodecTest : public ::testing::Test {
protected:
    FixtureFolder folder;

    // A PNG of the picture, tagged with the profile when one is given, as avifenc's input.
    QString SourcePng(const QString& name, QImage image, const QByteArray& icc = {})
    {
        if (!icc.isEmpty())
            image.setColorSpace(QColorSpace::fromIccProfile(icc));
        const QString path = folder.Path(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString Avifenc(const QString& name, const QString& png, QStringList options)
    {
        const QString path = folder.Path(name);
        options << png << path;
        const QString error = RunTool(QStringLiteral("avifenc"), options);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return path;
    }
};

// A 10-bit picture whose levels are not multiples of 4: truncating to 8 bits instead of
// rounding puts them one level low.
QImage DeepRamp(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBX64);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto level = [](int v) { return quint16((v % 1024) << 6 | (v % 1024) >> 4); };
            row[x] = qRgba64(level(x * 16 + y), level(1023 - x * 7), level(y * 21 + 3), 0xffff);
        }
    }
    return image;
}

TEST_F(HeifCodecTest, ReadsHeicAndAvifAsTheReferenceDecodersDo)
{
    // Sharp colour edges for the orientation, against heif-convert: avifdec upsamples the
    // chroma otherwise than libheif (both are right), which shows only at such edges.
    const QImage upright = OrientationImage(64, 48);
    const QByteArray adobe = AdobeRgbProfile();
    const QByteArray p3 = DisplayP3Profile();
    enum class Reference { HeifConvert, Avifdec };
    struct Case {
        const char* name;
        std::function<QString()> make;
        QSize size;   // upright
        QPoint green; // a point of the band along the picture's top, as shown
        Reference reference;
        double meanTolerance;
        int maxTolerance;
        std::function<void(const QColorSpace&)> checkSpace;
    };
    const auto noSpace = [](const QColorSpace& space) { EXPECT_FALSE(space.isValid()); };
    const auto profile = [](const QByteArray& icc) {
        return [icc](const QColorSpace& space) { EXPECT_EQ(space.iccProfile(), icc); };
    };
    const Case cases[] = {
        // A phone's photo: stored sideways, shown turned a quarter clockwise, Adobe RGB.
        {"rotated.heic",
         [&] {
             return folder.Write("rotated.heic",
                                 MakeHeif(upright, {.Orientation = 6, .IccProfile = adobe}));
         },
         {48, 64},
         {45, 32},
         Reference::HeifConvert,
         1.0,
         255,
         profile(adobe)},
        {"turned-back.avif",
         [&] {
             return folder.Write(
                 "turned-back.avif",
                 MakeHeif(upright, {.Codec = THeifCodec::Av1, .Orientation = 8, .IccProfile = {}}));
         },
         {48, 64},
         {2, 32},
         Reference::HeifConvert,
         1.0,
         255,
         noSpace},
        {"deep.avif",
         [&] {
             return Avifenc("deep.avif", SourcePng("deep.png", GradientImage(256, 192), p3),
                            {"-d", "10", "-y", "420", "--min", "10", "--max", "10"});
         },
         {256, 192},
         {-1, -1},
         Reference::Avifdec,
         1.0,
         255,
         profile(p3)},
        // Lossless 10-bit (4:4:4, identity matrix): every level must round as avifdec's.
        {"lossless-12bit.avif",
         [&] {
             return Avifenc("deep12.avif", SourcePng("ramp.png", DeepRamp(64, 48)),
                            {"-l", "-d", "12"});
         },
         {64, 48},
         {-1, -1},
         Reference::Avifdec,
         0.0,
         0,
         noSpace},
        {"lossless-10bit.avif",
         [&] {
             return Avifenc("deep10.avif", SourcePng("ramp.png", DeepRamp(64, 48)),
                            {"-l", "-d", "10"});
         },
         {64, 48},
         {-1, -1},
         Reference::Avifdec,
         0.0,
         0,
         noSpace},
        {"nclx-p3.avif",
         [&] {
             return Avifenc("nclx-p3.avif", SourcePng("plain.png", GradientImage(64, 48)),
                            {"--cicp", "12/13/6", "--ignore-icc"});
         },
         {64, 48},
         {-1, -1},
         Reference::Avifdec,
         1.0,
         255,
         [](const QColorSpace& space) {
             EXPECT_EQ(space.primaries(), QColorSpace::Primaries::DciP3D65);
             EXPECT_EQ(space.transferFunction(), QColorSpace::TransferFunction::SRgb);
         }},
        // sRGB described by nclx is what an untagged picture is taken as already.
        {"nclx-srgb.avif",
         [&] {
             return Avifenc("nclx-srgb.avif", SourcePng("plain.png", GradientImage(64, 48)),
                            {"--cicp", "1/13/6", "--ignore-icc"});
         },
         {64, 48},
         {-1, -1},
         Reference::Avifdec,
         1.0,
         255,
         noSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make();
        const QImage loaded = LoadPictureFile(path);
        ASSERT_EQ(loaded.size(), c.size);
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        const QImage reference = c.reference == Reference::HeifConvert
                                     ? HeifConvertDecode(path, folder.Path({}))
                                     : AvifdecDecode(path, folder.Path({}));
        ASSERT_FALSE(reference.isNull());
        EXPECT_LE(MeanChannelDifference(Untagged(loaded), reference), c.meanTolerance);
        EXPECT_LE(MaxChannelDifference(Untagged(loaded), reference), c.maxTolerance);
        if (c.green.x() >= 0) {
            const QRgb band = loaded.pixel(c.green);
            EXPECT_GT(qGreen(band), 150) << std::hex << band;
            EXPECT_LT(qRed(band), 90) << std::hex << band;
        }
        c.checkSpace(loaded.colorSpace());
    }
}

// HEIF's rotation belongs to the picture: it is followed with the orientation setting
// off too, and the picture does not count as one the setting turns.
TEST_F(HeifCodecTest, RotationIsPartOfThePicture)
{
    const QString path = folder.Write(
        "side.heic", MakeHeif(OrientationImage(64, 48), {.Orientation = 6, .IccProfile = {}}));
    EXPECT_EQ(LoadPictureFile(path, TOrientationRule::AsStored).size(), QSize(48, 64));
    EXPECT_FALSE(PictureTurnsUpright(path));
}

TEST_F(HeifCodecTest, FoundByItsContentsWhateverItsName)
{
    const QByteArray heic = MakeHeif(GradientImage(40, 30));
    for (const char* name : {"phone.HEIC", "phone.hif", "phone.png", "phone"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadPictureFile(folder.Write(name, heic)).size(), QSize(40, 30));
    }
}

TEST_F(HeifCodecTest, RefusesBrokenAndHugeFilesBeforeDecoding)
{
    const QByteArray heic = MakeHeif(GradientImage(64, 48));
    const QByteArray avif = MakeHeif(
        GradientImage(64, 48), {.Codec = THeifCodec::Av1, .Orientation = 1, .IccProfile = {}});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"cut.heic", heic.left(heic.size() * 2 / 3), "読み込めません"},
        {"header-only.avif", avif.left(200), "読み込めません"},
        {"empty.avif", QByteArray(), "読み込めません"},
        {"jpeg.heic", MakeJpeg(GradientImage(8, 8)), "読み込めません"},
        {"huge.heic", WithClaimedHeifSize(heic, 60000, 60000), "画像が大きすぎます"},
        {"huge.avif", WithClaimedHeifSize(avif, 30000, 30000), "画像が大きすぎます (30000 × 30000"},
        {"zero.avif", WithClaimedHeifSize(avif, 0, 48), "ゼロ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(c.name, c.bytes.isNull() ? QByteArray("") : c.bytes);
        const qint64 before = PixelBytesRequested();
        try {
            LoadPictureFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const EImagingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find(path.toStdString()), 0u) << e.what();
        }
        EXPECT_EQ(PixelBytesRequested(), before);
    }
}

} // namespace
