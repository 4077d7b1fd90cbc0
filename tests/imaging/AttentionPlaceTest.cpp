#include "imaging/AttentionPlace.h"

#include "imaging/PictureLoader.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ExifBlocks.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/resource.h>

namespace {

constexpr QRgb kPlaceGrey = qRgb(128, 128, 128);
// A skin tone and a pale blue of the same saturation (max - min = 84), both 8 levels of
// luma from the background below, so their edges are alike too: only the skin cue tells
// them apart. The blue is the nearer to the centre, so it would win a tie.
constexpr QRgb kSkinTone = qRgb(224, 172, 140);
constexpr QRgb kPaleBlue = qRgb(140, 172, 224);
constexpr QRgb kSkinBackground = qRgb(176, 176, 176);

QImage FlatPicture(int width, int height, QRgb colour = kPlaceGrey)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A saturated red and blue checkerboard of cell x cell squares: edges and colour at once.
void PaintChecker(QImage& image, const QRect& patch, int cell)
{
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x) {
            const bool odd = (((x - patch.left()) / cell + (y - patch.top()) / cell) & 1) != 0;
            image.setPixel(x, y, odd ? qRgb(220, 40, 40) : qRgb(40, 40, 220));
        }
}

QImage WithChecker(int width, int height, const QRect& patch, int cell = 2)
{
    QImage image = FlatPicture(width, height);
    PaintChecker(image, patch, cell);
    return image;
}

// The place is chosen on the map's grid of cells: a frame may fall short of what it
// should hold by less than one cell (a picture's longer side over kAttentionMapSide).
QRect WithinOneCell(const QRect& frame, const QSize& picture)
{
    const int side = std::max(picture.width(), picture.height());
    const int cell = (side + kAttentionMapSide - 1) / kAttentionMapSide;
    return frame.adjusted(-cell, -cell, cell, cell);
}

struct TPlaceCase {
    const char* Name;
    std::function<QImage()> Picture;
    QSize Frame;
    std::optional<QPoint> Exact; // the place expected, when one place is right
    QRect Covered;               // what the frame must cover, when set
};

TEST(AttentionPlaceTest, FindsTheInterestingRegion)
{
    const std::vector<TPlaceCase> cases = {
        {"textured patch", [] { return WithChecker(400, 300, QRect(300, 40, 40, 40)); },
         QSize(100, 80), std::nullopt, QRect(300, 40, 40, 40)},
        {"skin before an equally colourful blue",
         [] {
             QImage image = FlatPicture(400, 300, kSkinBackground);
             QPainter painter(&image);
             painter.fillRect(QRect(340, 20, 40, 40), QColor(kSkinTone));
             painter.fillRect(QRect(20, 220, 40, 40), QColor(kPaleBlue));
             return image;
         },
         QSize(100, 80), std::nullopt, QRect(340, 20, 40, 40)},
        {"edges alone: a grey texture",
         [] {
             QImage image = FlatPicture(400, 300);
             for (int y = 20; y < 60; ++y)
                 for (int x = 20; x < 60; ++x)
                     image.setPixel(
                         x, y, ((x / 2 + y / 2) & 1) != 0 ? qRgb(64, 64, 64) : qRgb(192, 192, 192));
             return image;
         },
         QSize(100, 80), std::nullopt, QRect(20, 20, 40, 40)},
        // A green exactly as light as the grey around it leaves no edge.
        {"saturation alone: an edgeless green",
         [] {
             QImage image = FlatPicture(400, 300, qRgb(117, 117, 117));
             QPainter(&image).fillRect(QRect(330, 220, 40, 40), QColor(0, 200, 0));
             return image;
         },
         QSize(100, 80), std::nullopt, QRect(330, 220, 40, 40)},
        {"patch in the corner: clamped inside",
         [] { return WithChecker(400, 300, QRect(370, 270, 30, 30)); },
         QSize(100, 80),
         QPoint(300, 220),
         {}},
        {"patch in the top-left corner",
         [] { return WithChecker(400, 300, QRect(0, 0, 30, 30)); },
         QSize(100, 80),
         QPoint(0, 0),
         {}},
        // 2400 x 1600 is reduced in 5 x 5 blocks: the place found there must land back on
        // the patch within the frame's slack of 100 x 50 px.
        {"reduced copy", [] { return WithChecker(2400, 1600, QRect(1700, 1100, 200, 150), 16); },
         QSize(300, 200), std::nullopt, QRect(1700, 1100, 200, 150)},
        {"reduced copy, patch in the corner",
         [] { return WithChecker(2400, 1600, QRect(2300, 1500, 100, 100), 16); },
         QSize(600, 200),
         QPoint(1800, 1400),
         {}},
        {"reduced copy with a partial last block",
         [] { return WithChecker(2403, 1601, QRect(0, 1500, 100, 101), 16); },
         QSize(600, 200),
         QPoint(0, 1401),
         {}},
        {"frame larger than the picture both ways",
         [] { return WithChecker(200, 100, QRect(0, 0, 20, 20)); },
         QSize(301, 103),
         QPoint(-50, -1),
         {}},
        {"1 x 1 picture, frame of the same size",
         [] { return FlatPicture(1, 1, qRgb(255, 0, 0)); },
         QSize(1, 1),
         QPoint(0, 0),
         {}},
        {"1 x 1 picture, banner frame",
         [] { return FlatPicture(1, 1, qRgb(255, 0, 0)); },
         QSize(600, 200),
         QPoint(-299, -99),
         {}},
        {"empty picture", [] { return QImage(); }, QSize(600, 200), QPoint(-300, -100), {}},
        {"picture of another format",
         [] {
             QImage image(3, 2, QImage::Format_Grayscale8);
             image.fill(Qt::gray);
             return image;
         },
         QSize(2, 2),
         QPoint(0, 0),
         {}},
        // Ties: every window of a flat picture is equally interesting, so the one nearest
        // the centre wins, the odd pixel to the right as in CentredPlace.
        {"flat picture: centred",
         [] { return FlatPicture(401, 301); },
         QSize(100, 80),
         QPoint(150, 110),
         {}},
        {"flat reduced picture: centred",
         [] { return FlatPicture(2400, 1600); },
         QSize(600, 200),
         QPoint(900, 700),
         {}},
    };
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage picture = c.Picture();
        const QPoint place = AttentionPlace(picture, c.Frame);
        if (c.Exact) {
            EXPECT_EQ(place, *c.Exact);
        }
        if (!c.Covered.isNull()) {
            EXPECT_TRUE(WithinOneCell(QRect(place, c.Frame), picture.size()).contains(c.Covered))
                << place.x() << ", " << place.y();
        }
    }
}

TEST(AttentionPlaceTest, FrameWiderThanThePictureIsCentredOnThatAxis)
{
    // Across, the frame overhangs 50 px each side; down, it is searched as usual.
    const QPoint place =
        AttentionPlace(WithChecker(200, 100, QRect(80, 70, 20, 20)), QSize(300, 50));
    EXPECT_EQ(place.x(), -50);
    EXPECT_LE(place.y(), 70);
    EXPECT_GE(place.y() + 50, 90);
    EXPECT_LE(place.y(), 50);
}

TEST(AttentionPlaceTest, EqualPatchesLeftAndRightGoToTheLeftOne)
{
    // The right half is the left half mirrored, on a whole number of the map's cells: the
    // best windows on both sides are equally interesting and equally far from the centre,
    // so the leftmost wins.
    QImage half = WithChecker(240, 240, QRect(48, 96, 48, 48));
    QImage picture(480, 240, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, half);
        painter.drawImage(240, 0, half.mirrored(true, false));
    }
    const QPoint leftRight = AttentionPlace(picture, QSize(120, 120));
    EXPECT_TRUE(QRect(leftRight, QSize(120, 120)).contains(QRect(48, 96, 48, 48))) << leftRight.x();

    // Turned a quarter clockwise, the left patch is the top one.
    const QImage turned = picture.transformed(QTransform().rotate(90));
    const QPoint topBottom = AttentionPlace(turned, QSize(120, 120));
    EXPECT_TRUE(QRect(topBottom, QSize(120, 120)).contains(QRect(96, 48, 48, 48))) << topBottom.y();
}

// One bright subject on a flat field, at each of the thirds and the middle across and down:
// a column of the picture's height, a band of its width and a small window all hold it.
TEST(AttentionPlaceTest, OneBrightSubjectOnAFlatFieldAtEachThird)
{
    const QSize picture(1200, 800);
    const QSize frames[] = {{300, 800}, {1200, 200}, {300, 200}};
    for (const double across : {1.0 / 3, 1.0 / 2, 2.0 / 3})
        for (const double down : {1.0 / 3, 1.0 / 2, 2.0 / 3}) {
            const QPoint centre(int(across * picture.width()), int(down * picture.height()));
            const QRect subject(centre - QPoint(40, 40), QSize(80, 80));
            QImage image = FlatPicture(picture.width(), picture.height(), qRgb(90, 100, 110));
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(250, 245, 230));
                painter.drawEllipse(subject);
            }
            for (const QSize& frame : frames) {
                SCOPED_TRACE(testing::Message()
                             << "subject at " << centre.x() << "," << centre.y() << ", frame "
                             << frame.width() << "x" << frame.height());
                const QPoint place = AttentionPlace(image, frame);
                EXPECT_TRUE(QRect(place, frame).contains(subject)) << place.x() << "," << place.y();
            }
        }
}

TEST(AttentionPlaceTest, SameAnswerEveryTimeAndInEveryPixelFormat)
{
    QImage picture = WithChecker(900, 600, QRect(600, 100, 120, 80), 3);
    QPainter(&picture).fillRect(QRect(100, 400, 60, 60), QColor(kSkinTone));
    const QSize frame(300, 100);
    const QPoint first = AttentionPlace(picture, frame);
    EXPECT_EQ(AttentionPlace(picture, frame), first);
    EXPECT_EQ(AttentionPlace(picture.convertToFormat(QImage::Format_RGB888), frame), first);
    EXPECT_EQ(AttentionPlace(picture.convertToFormat(QImage::Format_ARGB32), frame), first);
}

TEST(AttentionPlaceTest, CentredPlace)
{
    struct TCentreCase {
        QSize Picture, Frame;
        QPoint Expected;
    };
    const TCentreCase cases[] = {
        {{6000, 4000}, {1500, 500}, {2250, 1750}},
        {{403, 300}, {100, 100}, {151, 100}}, // odd difference: the larger half to the right
        {{100, 100}, {100, 100}, {0, 0}},
        {{100, 50}, {103, 20}, {-1, 15}}, // overhang of 3: 1 beyond the left, 2 beyond the right
        {{1, 1}, {600, 200}, {-299, -99}},
        {{0, 0}, {600, 200}, {-300, -100}},
        {{-5, 10}, {-2, 4}, {0, 3}}, // sides below 0 count as 0
    };
    for (const TCentreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Picture.width() << "x" << c.Picture.height() << " / "
                                        << c.Frame.width() << "x" << c.Frame.height());
        EXPECT_EQ(CentredPlace(c.Picture, c.Frame), c.Expected);
    }
}

// A busy patch (a checkerboard) in one corner of a grey picture, as a JPEG file.
QString BusyCornerJpeg(const FixtureFolder& folder, const QString& name, int orientation = 1)
{
    QImage image = WithChecker(960, 640, QRect(700, 60, 160, 120), 4);
    const QByteArray jpeg = MakeJpeg(image);
    return folder.Write(name, orientation == 1 ? jpeg : WithApp1(jpeg, ExifPayload(orientation)));
}

TEST(AttentionPlaceTest, FileAndWindowGiveTheSamePlaceEveryTime)
{
    FixtureFolder folder;
    const QSize frame(300, 200);
    struct TFileCase {
        const char* Name;
        int Orientation;
        TOrientationRule Rule;
    };
    const TFileCase cases[] = {
        {"as stored", 1, TOrientationRule::Upright},
        {"turned upright by its tag", 6, TOrientationRule::Upright},
        {"tag ignored", 6, TOrientationRule::AsStored},
    };
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path =
            BusyCornerJpeg(folder, QString::fromLatin1(c.Name) + ".jpg", c.Orientation);
        const QImage loaded = LoadPictureFile(path, c.Rule);
        const QPoint place = AttentionPlaceOfFile(path, c.Rule, frame);
        EXPECT_EQ(AttentionPlaceOfFile(path, c.Rule, frame), place);
        // The window's map, from the picture it loaded, gives the command line's place.
        EXPECT_EQ(AttentionPlace(AttentionMapOfLoaded(path, c.Rule, loaded), frame), place);
        // And the place holds the busy patch, wherever the tag turned it.
        const QImage stored = LoadPictureFile(path, TOrientationRule::AsStored);
        const QRect patchStored(700, 60, 160, 120);
        const QRect patch = c.Rule == TOrientationRule::Upright && c.Orientation == 6
                                ? QRect(stored.height() - patchStored.bottom() - 1, patchStored.x(),
                                        patchStored.height(), patchStored.width())
                                : patchStored;
        EXPECT_TRUE(WithinOneCell(QRect(place, frame), loaded.size()).contains(patch))
            << place.x() << "," << place.y();
    }
    // A loaded picture that is not the file's (the file changed since) has its own map.
    const QString path = BusyCornerJpeg(folder, "changed.jpg");
    const QImage other = FlatPicture(500, 400);
    EXPECT_EQ(AttentionPlace(AttentionMapOfLoaded(path, TOrientationRule::Upright, other), frame),
              CentredPlace(other.size(), frame));
    EXPECT_EQ(
        AttentionPlace(
            AttentionMapOfLoaded(folder.Path("gone.jpg"), TOrientationRule::Upright, other), frame),
        CentredPlace(other.size(), frame));
}

// Writes a side x side baseline JPEG row by row (a few rows of memory), grey with a bright
// square at three quarters across and down.
void WriteLargeJpeg(const QString& path, int side)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 50, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(side) * 3);
    const int low = side * 3 / 4 - side / 20, high = side * 3 / 4 + side / 20;
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < side; ++x) {
            const bool bright = y >= low && y < high && x >= low && x < high;
            row[3 * std::size_t(x)] = bright ? 250 : 100;
            row[3 * std::size_t(x) + 1] = bright ? 240 : 110;
            row[3 * std::size_t(x) + 2] = bright ? 220 : 120;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The place of a 10000 x 10000 JPEG (400 MB decoded whole) is chosen on a decode reduced
// by libjpeg: the process's peak memory grows by far less than the picture would take.
TEST(AttentionPlaceTest, LargeJpegIsDecodedReduced)
{
    FixtureFolder folder;
    const int side = 10000;
    const QString path = folder.Path(QStringLiteral("large.jpg"));
    WriteLargeJpeg(path, side);
    const long before = PeakResidentKilobytes();
    const TAttentionCopy copy = AttentionCopyOfFile(path, TOrientationRule::Upright);
    EXPECT_EQ(copy.Picture, QSize(side, side));
    EXPECT_EQ(copy.Copy.size(), QSize(side / 8, side / 8));
    const QSize frame(3000, 1500);
    const QPoint place = AttentionPlace(AttentionMapOf(copy.Copy, copy.Picture), frame);
    const long grown = PeakResidentKilobytes() - before;
    EXPECT_LT(grown, 200L * 1024) << grown << " kB";
    // The bright square (7000 .. 8000 down) is in the band chosen.
    EXPECT_TRUE(
        WithinOneCell(QRect(place, frame), copy.Picture).contains(QRect(7000, 7000, 1000, 1000)));
}

} // namespace
