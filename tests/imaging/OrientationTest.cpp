// Pictures with an orientation tag open upright: the Exif reader, the turn of the pixels,
// the JPEG decoder and the loader, with the size probe still reading the stored size.
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ExifBlocks.h"

#include "imaging/ExifOrientation.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"
#include "imaging/PictureSize.h"
#include "imaging/Upright.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

int OrientationOf(const QByteArray& payload)
{
    return ExifOrientation(reinterpret_cast<const unsigned char*>(payload.constData()),
                           std::size_t(payload.size()));
}

TEST(ExifOrientationRead, EveryOrientationInBothByteOrders)
{
    for (const bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << orientation << (bigEndian ? " MM" : " II"));
            EXPECT_EQ(OrientationOf(ExifPayload(orientation, bigEndian)), orientation);
        }
}

// Every flaw gives 1, the picture as stored, and never reads past the block.
TEST(ExifOrientationRead, FlawedBlocksGiveThePictureAsStored)
{
    const QByteArray good = ExifPayload(6);
    auto with = [&](int offset, const QByteArray& bytes) {
        return QByteArray(good).replace(offset, bytes.size(), bytes);
    };
    // "Exif\0\0" (6), the TIFF header (8): the IFD's count at 14, its two entries at 16 and
    // 28 (the orientation's type at 30, count at 32, value at 36), the next IFD at 40.
    const struct {
        const char* name;
        QByteArray payload;
    } cases[] = {
        {"empty", {}},
        {"another payload", with(0, "http")},
        {"no zero bytes after Exif", with(4, "  ")},
        {"byte-order mark IM", with(6, "IM")},
        {"byte-order mark mm", with(6, "mm")},
        {"not 42", with(8, QByteArray("\x2B\x00", 2))},
        {"first IFD past the end", with(10, QByteArray("\x00\x10\x00\x00", 4))},
        {"first IFD at the last byte", with(10, QByteArray("\x2D\x00\x00\x00", 4))},
        {"first IFD far beyond", with(10, QByteArray("\xF0\xFF\xFF\xFF", 4))},
        // The IFD at the header's own first byte: "II" read as 18761 entries.
        {"first IFD at the header", with(10, QByteArray("\x00\x00\x00\x00", 4))},
        {"more entries than the block holds", with(14, QByteArray("\x03\x00", 2))},
        {"orientation a LONG", with(30, QByteArray("\x04\x00", 2))},
        {"orientation of count 2", with(32, QByteArray("\x02\x00\x00\x00", 4))},
        {"orientation of count 0", with(32, QByteArray("\x00\x00\x00\x00", 4))},
        {"orientation 0", with(36, QByteArray("\x00\x00", 2))},
        {"orientation 9", with(36, QByteArray("\x09\x00", 2))},
        {"orientation 0x0106", with(36, QByteArray("\x06\x01", 2))},
        // The next IFD is the first again, and has no orientation: only the first is read.
        {"IFD loop",
         with(28, QByteArray("\x13\x01", 2)).replace(40, 4, QByteArray("\x08\x00\x00\x00", 4))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrientationOf(c.payload), 1);
    }
    // Cut short anywhere before the orientation's entry ends.
    for (int size = 0; size < 40; ++size) {
        SCOPED_TRACE(size);
        const QByteArray cut = good.left(size);
        // A copy of its own, so that a read past the end shows under the sanitizers.
        std::vector<unsigned char> exact(cut.begin(), cut.end());
        EXPECT_EQ(ExifOrientation(exact.data(), exact.size()), 1);
    }
}

enum TCorner { TopLeft, TopRight, BottomLeft, BottomRight };

constexpr int kStoredWidth = 64, kStoredHeight = 32, kBlock = 16;
const QRgb kGray = qRgb(128, 128, 128), kRed = qRgb(230, 20, 20), kGreen = qRgb(20, 200, 20);

QPoint CornerBlock(TCorner corner, int width, int height)
{
    const bool right = corner == TopRight || corner == BottomRight;
    const bool bottom = corner == BottomLeft || corner == BottomRight;
    return {right ? width - kBlock : 0, bottom ? height - kBlock : 0};
}

// Where every image viewer shows the stored corners: for each orientation, the stored
// corner that shows at the upright top left, and the one at the upright top right.
struct TTurn {
    int orientation;
    TCorner uprightTopLeft, uprightTopRight;
};
constexpr TTurn kTurns[] = {
    {1, TopLeft, TopRight},       {2, TopRight, TopLeft},     {3, BottomRight, BottomLeft},
    {4, BottomLeft, BottomRight}, {5, TopLeft, BottomLeft},   {6, BottomLeft, TopLeft},
    {7, BottomRight, TopRight},   {8, TopRight, BottomRight},
};

// 64 x 32 of gray, with a red block where the upright picture's top left will be and a
// green one at its top right.
QImage MarkedStored(const TTurn& turn)
{
    QImage stored(kStoredWidth, kStoredHeight, QImage::Format_RGB32);
    stored.fill(kGray);
    for (const auto& [corner, colour] :
         {std::pair{turn.uprightTopLeft, kRed}, std::pair{turn.uprightTopRight, kGreen}}) {
        const QPoint at = CornerBlock(corner, kStoredWidth, kStoredHeight);
        for (int y = 0; y < kBlock; ++y)
            for (int x = 0; x < kBlock; ++x)
                stored.setPixel(at.x() + x, at.y() + y, colour);
    }
    return stored;
}

// The colour in the middle of the block at a corner, within what JPEG keeps.
void ExpectBlock(const QImage& image, TCorner corner, QRgb colour)
{
    const QPoint at =
        CornerBlock(corner, image.width(), image.height()) + QPoint(kBlock / 2, kBlock / 2);
    const QRgb found = image.pixel(at);
    EXPECT_LE(std::abs(qRed(found) - qRed(colour)) + std::abs(qGreen(found) - qGreen(colour)) +
                  std::abs(qBlue(found) - qBlue(colour)),
              24)
        << "corner " << corner << " holds " << std::hex << found;
}

class OrientedJpeg : public testing::Test {
protected:
    QString Write(const TTurn& turn, bool bigEndian)
    {
        return folder.Write(
            QStringLiteral("turn-%1-%2.jpg").arg(turn.orientation).arg(bigEndian),
            MakeJpeg(MarkedStored(turn), {.app1 = ExifPayload(turn.orientation, bigEndian)}));
    }
    FixtureFolder folder;
};

TEST_F(OrientedJpeg, LoadsUprightWithTheProbeReadingTheStoredSize)
{
    for (const TTurn& turn : kTurns)
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << turn.orientation << (bigEndian ? " MM" : " II"));
            const QString path = Write(turn, bigEndian);
            const QImage upright = LoadPictureFile(path);
            EXPECT_EQ(upright.size(), SwapsSides(turn.orientation)
                                          ? QSize(kStoredHeight, kStoredWidth)
                                          : QSize(kStoredWidth, kStoredHeight));
            ExpectBlock(upright, TopLeft, kRed);
            ExpectBlock(upright, TopRight, kGreen);
            ExpectBlock(upright, BottomLeft, kGray);
            ExpectBlock(upright, BottomRight, kGray);

            // Kept as stored, the pixels are the file's.
            const QImage stored = LoadPictureFile(path, TOrientationRule::AsStored);
            EXPECT_EQ(stored.size(), QSize(kStoredWidth, kStoredHeight));
            ExpectBlock(stored, turn.uprightTopLeft, kRed);
            ExpectBlock(stored, turn.uprightTopRight, kGreen);

            int width = 0, height = 0;
            ReadPictureSize(path.toStdString(), width, height);
            EXPECT_EQ(QSize(width, height), QSize(kStoredWidth, kStoredHeight));
        }
}

// Turning takes one more picture's memory, from the decoder's own accounting (whose
// refusal is the clear out-of-memory error), and none for a picture as stored.
TEST_F(OrientedJpeg, TurningTakesOneMorePicture)
{
    const qint64 picture = qint64(kStoredWidth) * kStoredHeight * 4;
    for (const TTurn& turn : {kTurns[0], kTurns[2], kTurns[5]}) {
        SCOPED_TRACE(turn.orientation);
        const QString path = Write(turn, false);
        const qint64 before = PixelBytesRequested();
        DecodeJpegFile(path);
        EXPECT_EQ(PixelBytesRequested() - before, turn.orientation == 1 ? picture : 2 * picture);
    }
}

// A part decoded alone is the same part of the upright picture, also where it reaches
// past the picture's edges (white there).
TEST_F(OrientedJpeg, RegionsAreThoseOfTheUprightPicture)
{
    const QRect rects[] = {{3, 5, 20, 12}, {-5, 10, 30, 70}, {25, -7, 50, 9}, {-40, -40, 8, 8}};
    for (const TTurn& turn : kTurns) {
        const QString path = Write(turn, false);
        for (const TOrientationRule rule :
             {TOrientationRule::Upright, TOrientationRule::AsStored}) {
            const QImage whole = DecodeJpegFile(path, rule);
            for (const QRect& rect : rects) {
                SCOPED_TRACE(testing::Message()
                             << "orientation " << turn.orientation << " rule " << int(rule)
                             << " rect " << rect.x() << "," << rect.y() << " " << rect.width()
                             << "x" << rect.height());
                QImage expected(rect.size(), QImage::Format_RGB32);
                expected.fill(Qt::white);
                for (int y = 0; y < rect.height(); ++y)
                    for (int x = 0; x < rect.width(); ++x)
                        if (whole.rect().contains(rect.x() + x, rect.y() + y))
                            expected.setPixel(x, y, whole.pixel(rect.x() + x, rect.y() + y));
                EXPECT_EQ(DecodeJpegRegion(path, rect, rule), expected);
            }
        }
    }
}

// Broken or misleading Exif never fails a load: the picture opens as stored.
TEST_F(OrientedJpeg, FlawedExifLoadsAsStored)
{
    const QByteArray good = ExifPayload(6, true);
    const struct {
        const char* name;
        QByteArray app1;
        int orientation; // what the file's first Exif segment says
    } cases[] = {
        {"offset past the end", QByteArray(good).replace(10, 4, QByteArray("\x7F\xFF\xFF\xF0", 4)),
         1},
        {"bad byte-order mark", QByteArray(good).replace(6, 2, "XX"), 1},
        {"cut short", good.left(30), 1},
        {"only the header", QByteArray("Exif\0\0", 6), 1},
        {"IFD loop",
         QByteArray(good)
             .replace(28, 2, QByteArray("\x01\x13", 2))
             .replace(40, 4, QByteArray("\x00\x00\x00\x08", 4)),
         1},
        {"an empty segment", QByteArray(), 1},
        {"not Exif (XMP)", QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 34), 1},
    };
    const TTurn asStored = kTurns[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = WithApp1(MakeJpeg(MarkedStored(asStored)), c.app1);
        const QImage loaded = LoadPictureFile(folder.Write(QStringLiteral("flawed.jpg"), jpeg));
        ASSERT_EQ(loaded.size(), QSize(kStoredWidth, kStoredHeight));
        ExpectBlock(loaded, TopLeft, kRed);
        ExpectBlock(loaded, TopRight, kGreen);
    }
}

// The first Exif segment counts; other APP1 segments (XMP) and later Exif ones do not.
TEST_F(OrientedJpeg, TheFirstExifSegmentCounts)
{
    const TTurn& six = kTurns[5];
    const QByteArray xmp("http://ns.adobe.com/xap/1.0/\0<x/>", 34);
    const QByteArray jpeg = WithApp1(
        WithApp1(MakeJpeg(MarkedStored(six), {.app1 = ExifPayload(3)}), ExifPayload(6)), xmp);
    const QImage loaded = LoadPictureFile(folder.Write(QStringLiteral("two.jpg"), jpeg));
    ASSERT_EQ(loaded.size(), QSize(kStoredHeight, kStoredWidth));
    ExpectBlock(loaded, TopLeft, kRed);
    ExpectBlock(loaded, TopRight, kGreen);
}

// Qt's TIFF reader knows the orientation tag; the loader's check against the probe
// swaps the sides of a picture turned a quarter.
TEST(OrientedQtFormats, TiffLoadsUprightAndItsProbeReadsTheStoredSize)
{
    FixtureFolder folder;
    const TTurn& six = kTurns[5];
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    // Qt writes the pixels as they are and the tag that turns them a quarter clockwise.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(MarkedStored(six)));
    const QString path = folder.Write(QStringLiteral("turned.tif"), bytes);

    const QImage upright = LoadPictureFile(path);
    ASSERT_EQ(upright.size(), QSize(kStoredHeight, kStoredWidth));
    EXPECT_EQ(upright.pixel(4, 4), kRed);
    EXPECT_EQ(upright.pixel(kStoredHeight - 5, 4), kGreen);
    const QImage stored = LoadPictureFile(path, TOrientationRule::AsStored);
    EXPECT_EQ(stored, MarkedStored(six));
    int width = 0, height = 0;
    ReadPictureSize(path.toStdString(), width, height);
    EXPECT_EQ(QSize(width, height), QSize(kStoredWidth, kStoredHeight));
}

QByteArray QtEncoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100); // lossless WebP: every pixel as it is
    EXPECT_TRUE(writer.write(picture)) << format;
    return bytes;
}

// A PNG's eXIf chunk and a WebP's EXIF chunk, which Qt's readers leave unread, turn the
// picture upright as a JPEG's Exif segment does, wherever the chunk lies and whether or
// not its block starts with "Exif"; the probe still reads the stored size. As stored, the
// pixels are the file's.
TEST(OrientedQtFormats, PngAndWebpExifChunksLoadUpright)
{
    FixtureFolder folder;
    const struct {
        const char* name;
        QByteArray (*bytes)(const QImage& stored, const QByteArray& payload);
    } containers[] = {
        {"eXIf.png",
         [](const QImage& stored, const QByteArray& payload) {
             return WithPngExif(QtEncoded(stored, "png"), TiffOfPayload(payload), false);
         }},
        {"eXIf-after-pixels.png",
         [](const QImage& stored, const QByteArray& payload) {
             return WithPngExif(QtEncoded(stored, "png"), TiffOfPayload(payload), true);
         }},
        {"eXIf-with-exif-header.png",
         [](const QImage& stored, const QByteArray& payload) {
             return WithPngExif(QtEncoded(stored, "png"), payload, false);
         }},
        {"EXIF.webp",
         [](const QImage& stored, const QByteArray& payload) {
             return WithWebpExif(QtEncoded(stored, "webp"), stored.width(), stored.height(),
                                 TiffOfPayload(payload));
         }},
    };
    for (const auto& container : containers)
        for (const TTurn& turn : kTurns) {
            SCOPED_TRACE(testing::Message() << container.name << " " << turn.orientation);
            const QImage stored = MarkedStored(turn);
            const QString path = folder.Write(
                QStringLiteral("%1-%2").arg(turn.orientation).arg(container.name),
                container.bytes(stored, ExifPayload(turn.orientation, turn.orientation % 2)));
            const QImage upright = LoadPictureFile(path);
            const bool swaps = SwapsSides(turn.orientation);
            ASSERT_EQ(upright.size(), swaps ? QSize(kStoredHeight, kStoredWidth)
                                            : QSize(kStoredWidth, kStoredHeight));
            ExpectBlock(upright, TopLeft, kRed);
            ExpectBlock(upright, TopRight, kGreen);
            EXPECT_EQ(PictureTurnsUpright(path), turn.orientation != 1);
            EXPECT_EQ(LoadPictureFile(path, TOrientationRule::AsStored), stored);
        }
}

// Whether the window has a reason to open a picture again when the rule changes.
TEST(OrientedQtFormats, PictureTurnsUprightOnlyWithATagTheLoaderFollows)
{
    FixtureFolder folder;
    const QImage picture = MarkedStored(kTurns[0]);
    auto tiff = [&](QImageIOHandler::Transformation turn) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        writer.setTransformation(turn);
        writer.write(picture);
        return bytes;
    };
    auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(picture);
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool turns;
    } cases[] = {
        {"turned.jpg", MakeJpeg(picture, {.app1 = ExifPayload(3, true)}), true},
        {"turned-jpeg-named.webp", MakeJpeg(picture, {.app1 = ExifPayload(8)}), true},
        {"upright.jpg", MakeJpeg(picture, {.app1 = ExifPayload(1)}), false},
        {"no-exif.jpg", MakeJpeg(picture), false},
        {"flawed.jpg", MakeJpeg(picture, {.app1 = ExifPayload(6).left(30)}), false},
        {"cut-short.jpg", MakeJpeg(picture, {.app1 = ExifPayload(6)}).left(100), false},
        {"turned.tif", tiff(QImageIOHandler::TransformationRotate270), true},
        {"upright.tif", tiff(QImageIOHandler::TransformationNone), false},
        {"plain.png", encoded("png"), false},
        {"turned.png", WithPngExif(encoded("png"), TiffOfPayload(ExifPayload(6)), false), true},
        {"flawed.png", WithPngExif(encoded("png"), TiffOfPayload(ExifPayload(6)).left(20), false),
         false},
        {"turned.webp",
         WithWebpExif(encoded("webp"), picture.width(), picture.height(),
                      TiffOfPayload(ExifPayload(8, true))),
         true},
        {"plain.bmp", encoded("bmp"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureTurnsUpright(folder.Write(QString::fromLatin1(c.name), c.bytes)), c.turns);
    }
    EXPECT_FALSE(PictureTurnsUpright(folder.Path(QStringLiteral("missing.jpg"))));
}

// The turn over pictures of several 64-pixel tiles, against Qt's own mirrors and turns.
TEST(CopyUpright, MatchesQtsTurnsOverSeveralTiles)
{
    QImage stored(150, 70, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            stored.setPixel(x, y, qRgb(x, y, (x * 7 + y) & 0xff));
    const QImage quarter = stored.transformed(QTransform().rotate(90));
    const QImage expected[] = {
        stored,
        stored.mirrored(true, false),
        stored.mirrored(true, true),
        stored.mirrored(false, true),
        quarter.mirrored(true, false),
        quarter,
        quarter.mirrored(false, true),
        stored.transformed(QTransform().rotate(270)),
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QImage& want = expected[orientation - 1];
        QImage out(want.size(), QImage::Format_RGB32);
        CopyUpright(stored.constBits(), stored.bytesPerLine(), stored.width(), stored.height(),
                    orientation, out.bits(), out.bytesPerLine());
        EXPECT_EQ(out, want);
    }
}

} // namespace
