// Decoding a part of a JPEG file: the same pixels as cutting from a full decode, for
// every kind of file and rectangles at the edges, on iMCU boundaries and off them.
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "tests/imaging/ImagingFixtures.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <random>

namespace {

// Noise, so that any difference in chroma upsampling or smoothing at a crop edge shows.
QImage NoisePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::minstd_rand random(11);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(int(random() % 256), (x * 3 + y) & 0xFF, int(random() % 256));
    }
    return image;
}

// The rectangle cut from the whole picture, white outside it.
QImage CutFromWhole(const QImage& whole, const QRect& rect)
{
    QImage cut(rect.size(), QImage::Format_RGB32);
    cut.fill(Qt::white);
    QPainter painter(&cut);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), whole, rect);
    return cut;
}

struct TFileKind {
    const char* Name;
    JpegOptions Options;
};

const TFileKind kKinds[] = {
    {"baseline-420", {JpegKind::Color, false, 90}},
    {"progressive-420", {JpegKind::Color, true, 90}},
    {"progressive-gray", {JpegKind::Gray, true, 85}},
    {"gray", {JpegKind::Gray, false, 90}},
    {"rgb", {JpegKind::Rgb, false, 90}},
    {"cmyk", {JpegKind::Cmyk, false, 90}},
    {"progressive-ycck", {JpegKind::Ycck, true, 90}},
};

// The picture is 301 x 203: neither side a whole number of iMCUs.
const QRect kRects[] = {
    {37, 21, 101, 53},  // odd offsets inside
    {32, 48, 64, 32},   // on iMCU boundaries
    {16, 16, 1, 1},     // one pixel on a boundary
    {0, 0, 50, 40},     // the top-left corner
    {250, 160, 51, 43}, // ending at the right and bottom edges
    {300, 0, 1, 203},   // the last column, whole height
    {0, 77, 301, 9},    // a whole-width strip
    {0, 0, 301, 203},   // the whole picture
    {-7, -5, 320, 220}, // beyond every edge
    {290, 195, 40, 30}, // over the bottom-right corner
    {400, 10, 20, 20},  // outside: all white
};

TEST(JpegRegion, SamePixelsAsCuttingTheWholePicture)
{
    FixtureFolder folder;
    const QImage picture = NoisePicture(301, 203);
    for (const TFileKind& kind : kKinds) {
        const QString path =
            folder.Write(QString::fromLatin1(kind.Name) + ".jpg", MakeJpeg(picture, kind.Options));
        const QImage whole = DecodeJpegFile(path);
        for (const QRect& rect : kRects) {
            const QImage region = DecodeJpegRegion(path, rect);
            EXPECT_EQ(region.format(), QImage::Format_RGB32);
            EXPECT_TRUE(region == CutFromWhole(whole, rect))
                << kind.Name << " at " << rect.x() << "," << rect.y() << " " << rect.width() << "x"
                << rect.height() << ": largest difference "
                << MaxChannelDifference(region, CutFromWhole(whole, rect));
        }
    }
}

// Only the rows down to the rectangle are read: damage below it goes unseen, damage
// above it is reported as for a whole decode.
TEST(JpegRegion, ReadsOnlyDownToTheRectangle)
{
    FixtureFolder folder;
    const QImage picture = NoisePicture(301, 203);
    const QByteArray jpeg = MakeJpeg(picture, {JpegKind::Color, false, 90});
    const QString whole = folder.Write("whole.jpg", jpeg);
    const QString cut = folder.Write("cut.jpg", jpeg.left(jpeg.size() * 3 / 4));

    EXPECT_EQ(DecodeJpegRegion(cut, {10, 5, 60, 30}), DecodeJpegRegion(whole, {10, 5, 60, 30}));
    EXPECT_THROW(DecodeJpegRegion(cut, {10, 190, 60, 13}), EImagingError);
    // A progressive file holds every row in every scan: one whose last scans are missing
    // is refused wherever the rectangle lies, as a whole decode refuses it.
    const QByteArray progressive = MakeJpeg(picture, {JpegKind::Color, true, 90});
    const QString unrefined =
        folder.Write("unrefined.jpg", progressive.left(ScanMarkerOffset(progressive, 9)));
    EXPECT_THROW(DecodeJpegRegion(unrefined, {10, 5, 60, 30}), EImagingError);
    EXPECT_THROW(DecodeJpegRegion(folder.Path("missing.jpg"), {0, 0, 5, 5}), EImagingError);
    EXPECT_THROW(DecodeJpegRegion(folder.Write("text.jpg", "not a picture"), {0, 0, 5, 5}),
                 EImagingError);
}

} // namespace
