// Colour profiles read with a picture: a JPEG's APP2 chunks, a PNG's, TIFF's and WebP's
// profiles through Qt, and everything that must leave a picture without one.
#include "tests/imaging/ImagingFixtures.h"
#include "tests/imaging/ProfileFixtures.h"

#include "imaging/ColourProfile.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

QByteArray Written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "webp") == 0)
        writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QImage Tagged(QImage image, const QByteArray& profile)
{
    image.setColorSpace(QColorSpace::fromIccProfile(profile));
    return image;
}

// A PNG chunk inserted after IHDR, its checksum computed.
QByteArray WithPngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
    const QByteArray chunk = Bytes().Be32(std::uint32_t(data.size())).Data() + body +
                             Bytes().Be32(std::uint32_t(crc)).Data();
    return QByteArray(png).insert(33, chunk);
}

class ColourProfileTest : public ::testing::Test {
protected:
    FixtureFolder folder;
    const QImage picture = ColourfulImage(48, 32);
    const QByteArray plainJpeg = MakeJpeg(picture);
    const QImage plainPixels = DecodeJpegFile(folder.Write("plain.jpg", plainJpeg));
};

TEST_F(ColourProfileTest, JpegProfileChunksBecomeTheColourSpace)
{
    const struct {
        const char* name;
        QByteArray profile;
        int chunkSize;
        bool readByQt;
    } cases[] = {
        {"adobe-rgb", AdobeRgbProfile(), 65519, true},
        {"display-p3", DisplayP3Profile(), 65519, true},
        {"adobe-rgb-in-4-chunks", AdobeRgbProfile(), 5000, true},
        {"unreadable-rgb", UnreadableRgbProfile(), 65519, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            folder.Write(QStringLiteral("%1.jpg").arg(QLatin1String(c.name)),
                         WithIccChunks(plainJpeg, IccChunks(c.profile, c.chunkSize)));
        const QImage loaded = LoadPictureFile(path);
        EXPECT_EQ(loaded.colorSpace().iccProfile(), c.profile);
        EXPECT_EQ(loaded.colorSpace().isValid(), c.readByQt);
        // The pixels are the file's, not converted.
        EXPECT_EQ(Untagged(loaded), plainPixels);
        const QImage region = DecodeJpegRegion(path, QRect(5, 6, 20, 10));
        EXPECT_EQ(region.colorSpace().iccProfile(), c.profile);
        EXPECT_EQ(Untagged(region), plainPixels.copy(5, 6, 20, 10));
    }
}

TEST_F(ColourProfileTest, BrokenOrUnfitProfileLoadsThePictureWithoutOne)
{
    const QByteArray adobe = AdobeRgbProfile();
    std::vector<TIccChunk> three = IccChunks(adobe, 7000);
    const struct {
        const char* name;
        QByteArray jpeg;
    } cases[] = {
        {"missing chunk", WithIccChunks(plainJpeg, {three[0], three[2]})},
        {"repeated chunk", WithIccChunks(plainJpeg, {three[0], three[0], three[1], three[2]})},
        {"count of zero", WithIccChunks(plainJpeg, {{1, 0, adobe}})},
        {"sequence past the count", WithIccChunks(plainJpeg, {{2, 1, adobe}})},
        {"counts disagree",
         WithIccChunks(plainJpeg, {{1, 2, adobe.left(9000)}, {2, 3, adobe.mid(9000)}})},
        {"garbage profile", WithIccChunks(plainJpeg, {{1, 1, QByteArray(300, 'x')}})},
        {"cut-off profile", WithIccChunks(plainJpeg, {{1, 1, adobe.left(100)}})},
        {"empty chunk", WithIccChunks(plainJpeg, {{1, 1, QByteArray()}})},
        {"grey profile", WithIccChunks(plainJpeg, IccChunks(GrayHeaderProfile()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage loaded = LoadPictureFile(folder.Write(QStringLiteral("broken.jpg"), c.jpeg));
        EXPECT_TRUE(loaded.colorSpace().iccProfile().isEmpty());
        EXPECT_EQ(loaded, plainPixels);
    }
}

TEST_F(ColourProfileTest, CmykJpegIsConvertedWithoutItsProfile)
{
    JpegOptions cmyk;
    cmyk.kind = JpegKind::Cmyk;
    const QByteArray file = MakeJpeg(picture, cmyk);
    const QImage plain = LoadPictureFile(folder.Write("cmyk.jpg", file));
    const QImage tagged = LoadPictureFile(
        folder.Write("cmyk-tagged.jpg", WithIccChunks(file, IccChunks(AdobeRgbProfile()))));
    EXPECT_TRUE(tagged.colorSpace().iccProfile().isEmpty());
    EXPECT_EQ(tagged, plain);
}

TEST_F(ColourProfileTest, QtReadFormatsKeepTheirEmbeddedProfile)
{
    // A 16-bit PNG and a translucent one come through the loader's conversions.
    QImage translucent = picture.convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 40));
    const struct {
        const char* format;
        QImage pixels;
    } cases[] = {
        {"png", picture},     {"png", picture.convertToFormat(QImage::Format_RGBX64)},
        {"png", translucent}, {"tiff", picture},
        {"webp", picture},
    };
    for (const auto& c : cases) {
        for (const QByteArray& profile : {AdobeRgbProfile(), DisplayP3Profile()}) {
            SCOPED_TRACE(c.format);
            const QString path = folder.Write(QStringLiteral("tagged.") + QLatin1String(c.format),
                                              Written(Tagged(c.pixels, profile), c.format));
            const QImage loaded = LoadPictureFile(path);
            EXPECT_EQ(loaded.colorSpace().iccProfile(), profile);
            EXPECT_EQ(Untagged(loaded), Untagged(QImage(path).convertToFormat(loaded.format())));
        }
    }
}

QByteArray IccChunkData(const QByteArray& name, char method, const QByteArray& deflated)
{
    return name + '\0' + method + deflated;
}

QByteArray Deflated(const QByteArray& bytes)
{
    return qCompress(bytes).mid(4); // without qCompress's length
}

// Only a PNG's iCCP chunk is its profile, read whether Qt can read the profile or not.
// Qt also makes colour spaces of sRGB and gAMA chunks, which are none.
TEST_F(ColourProfileTest, PngProfileIsItsIccChunk)
{
    const QByteArray png = Written(picture, "png");
    const QByteArray unreadable = UnreadableRgbProfile();
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray profile;
    } cases[] = {
        {"unreadable by Qt", WithPngChunk(png, "iCCP", IccChunkData("x", 0, Deflated(unreadable))),
         unreadable},
        {"sRGB", WithPngChunk(png, "sRGB", QByteArray(1, '\0')), {}},
        {"gAMA", WithPngChunk(png, "gAMA", Bytes().Be32(45455)), {}},
        {"gAMA 1.0", WithPngChunk(png, "gAMA", Bytes().Be32(100000)), {}},
        {"damaged stream",
         WithPngChunk(png, "iCCP", IccChunkData("x", 0, Deflated(unreadable).left(900))),
         {}},
        {"other method", WithPngChunk(png, "iCCP", IccChunkData("x", 1, Deflated(unreadable))), {}},
        {"no name", WithPngChunk(png, "iCCP", IccChunkData("", 0, Deflated(unreadable))), {}},
        {"grey",
         WithPngChunk(png, "iCCP", IccChunkData("x", 0, Deflated(GrayHeaderProfile()))),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage loaded = LoadPictureFile(folder.Write("chunks.png", c.bytes));
        EXPECT_EQ(loaded.colorSpace().iccProfile(), c.profile);
        EXPECT_EQ(Untagged(loaded), picture);
    }
}

TEST(ColourSpaceOfProfile, KeepsRgbProfilesOnly)
{
    EXPECT_TRUE(ColourSpaceOfProfile(AdobeRgbProfile()).isValid());
    EXPECT_EQ(ColourSpaceOfProfile(UnreadableRgbProfile()).iccProfile(), UnreadableRgbProfile());
    for (const QByteArray& unfit :
         {QByteArray(), GrayHeaderProfile(), AdobeRgbProfile().left(127), QByteArray(200, '\0')})
        EXPECT_TRUE(ColourSpaceOfProfile(unfit).iccProfile().isEmpty());
}

} // namespace
