// The streamed grid: the files of a picture decoded band by band against those of the
// whole picture, which pictures stream, and what a broken picture or a full disk leaves.
#include "export/GridPipeline.h"

#include "core/CutGeometry.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegBands.h"
#include "imaging/PictureLoader.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/imaging/ProfileFixtures.h"
#include "tests/support/ExifBlocks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// A photo-like picture: smooth gradients with fine detail, at sizes that are no multiple
// of the JPEG's blocks.
QImage DetailedImage(int width, int height)
{
    QImage image = GradientImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = (y % 3); x < width; x += 3)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x ^ y) % 256));
    return image;
}

struct TGridCase {
    const char* Name;
    JpegOptions Jpeg;
    QSize Picture;
    int Columns, Rows;
    QSize Banner;
    QSize From; // empty: the banner's size
    TExportOptions Export;
    int Workers;
    qint64 BandBudget; // 0: the default
    QByteArray Profile = {};
};

std::vector<QRect> GridRegions(QSize picture, QSize region, int columns, int rows)
{
    const TGridPlan plan = PlanGrid(picture, region, columns, rows);
    std::vector<QRect> regions;
    plan.ForEachOrigin([&](QPoint origin) { regions.push_back(QRect(origin, region)); });
    return regions;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QString WritePicture(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the fixture");
    return path;
}

void PrintTo(const TGridCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StreamedGrid : public testing::TestWithParam<TGridCase> {};

// Every file equals the one the batch saver writes from the whole decoded picture: the
// bands' edges, the rows two grid rows share, the white beyond the picture, every
// format and encoder choice, the resampled regions and the colour profile.
TEST_P(StreamedGrid, WritesTheFilesOfTheWholePicture)
{
    const TGridCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray jpeg = MakeJpeg(DetailedImage(c.Picture.width(), c.Picture.height()), c.Jpeg);
    if (!c.Profile.isEmpty())
        jpeg = WithIccChunks(jpeg, IccChunks(c.Profile));
    const QString path = WritePicture(dir, QStringLiteral("photo.jpg"), jpeg);
    const QSize region = c.From.isEmpty() ? c.Banner : c.From;
    const std::vector<QRect> regions = GridRegions(c.Picture, region, c.Columns, c.Rows);
    ASSERT_FALSE(regions.empty());

    const QImage picture = LoadPictureFile(path);
    std::vector<TBanner> banners;
    for (const QRect& rect : regions)
        banners.push_back(TBanner(picture, rect, c.Banner));
    const QString whole = dir.filePath(QStringLiteral("whole"));
    TBatchSaver saver(std::move(banners), whole, QStringLiteral("photo"), c.Export);
    ASSERT_TRUE(saver.Run().failedFile.isEmpty());

    const std::unique_ptr<TJpegBands> bands = TJpegBands::Open(path, TOrientationRule::Upright);
    ASSERT_TRUE(bands);
    const QString streamed = dir.filePath(QStringLiteral("streamed"));
    const TStreamedGridResult result =
        SaveStreamedGrid(*bands, regions, c.Banner, streamed, QStringLiteral("photo"), c.Export,
                         c.Workers, c.BandBudget);
    EXPECT_TRUE(result.RoomProblem.isEmpty());
    EXPECT_TRUE(result.Saved.failedFile.isEmpty()) << result.Saved.error.toStdString();
    EXPECT_EQ(result.Saved.written, qsizetype(regions.size()));

    const QStringList names = QDir(whole).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), qsizetype(regions.size()));
    EXPECT_EQ(QDir(streamed).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
    for (const QString& name : names)
        ASSERT_EQ(Contents(QDir(streamed).filePath(name)), Contents(QDir(whole).filePath(name)))
            << name.toStdString();
}

TExportOptions Format(TBannerFormat format)
{
    return TExportOptions{.Format = format};
}

const QSize kPicture(310, 217);

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedGrid,
    testing::Values(
        // 400 banners whose rows overlap (a step of 10 rows for 20-row banners).
        TGridCase{"Jpeg400", {}, kPicture, 20, 20, {30, 20}, {}, {}, 3, 0},
        // The same with one worker and two bands held at most.
        TGridCase{"Jpeg400OneWorkerTwoBands", {}, kPicture, 20, 20, {30, 20}, {}, {}, 1, 1},
        TGridCase{"Png", {}, kPicture, 4, 3, {60, 40}, {}, Format(TBannerFormat::Png), 2, 1},
        TGridCase{"Bmp", {}, kPicture, 4, 3, {60, 40}, {}, Format(TBannerFormat::Bmp), 2, 0},
        TGridCase{"Webp", {}, kPicture, 3, 3, {60, 40}, {}, Format(TBannerFormat::Webp), 2, 1},
        TGridCase{"JpegChoices",
                  {},
                  kPicture,
                  3,
                  4,
                  {64, 48},
                  {},
                  TExportOptions{.JpegQuality = 80,
                                 .Progressive = true,
                                 .OptimizeCoding = true,
                                 .Chroma = TChroma::Full444},
                  2,
                  1},
        // Regions resampled: reduced across, enlarged down.
        TGridCase{"Scaled", {}, kPicture, 3, 3, {50, 60}, {100, 45}, {}, 2, 1},
        // The banner as tall as the picture: every row repeats, one pixel above it.
        TGridCase{"RowsRepeat", {}, kPicture, 3, 3, {60, 217}, {}, {}, 3, 1},
        TGridCase{"Gray", {.kind = JpegKind::Gray}, kPicture, 5, 5, {40, 30}, {}, {}, 2, 1},
        TGridCase{"Cmyk", {.kind = JpegKind::Cmyk}, kPicture, 5, 5, {40, 30}, {}, {}, 2, 1},
        // 4:2:2 with restart markers.
        TGridCase{"Camera", {.cameraStyle = true}, kPicture, 5, 5, {40, 30}, {}, {}, 2, 1},
        TGridCase{"Profile", {}, kPicture, 3, 3, {60, 40}, {}, {}, 2, 1, AdobeRgbProfile()},
        TGridCase{"ProfileToSrgb",
                  {},
                  kPicture,
                  3,
                  3,
                  {60, 40},
                  {},
                  TExportOptions{.Format = TBannerFormat::Png, .ConvertToSrgb = true},
                  2,
                  1,
                  AdobeRgbProfile()}),
    [](const testing::TestParamInfo<TGridCase>& info) { return info.param.Name; });

// Sequential JPEGs stream; progressive and multi-scan ones, pictures that turn upright
// and anything else are the whole-picture loader's.
TEST(JpegBands, WhichPicturesStream)
{
    QTemporaryDir dir;
    const QImage image = DetailedImage(64, 48);
    const QByteArray plain = MakeJpeg(image);
    const struct {
        const char* Name;
        QByteArray Bytes;
        TOrientationRule Rule;
        bool Streams;
    } cases[] = {
        {"plain.jpg", plain, TOrientationRule::Upright, true},
        {"upper.JPEG", plain, TOrientationRule::Upright, true},
        {"camera.jpg", MakeJpeg(image, {.cameraStyle = true}), TOrientationRule::Upright, true},
        {"progressive.jpg", MakeJpeg(image, {.progressive = true}), TOrientationRule::Upright,
         false},
        {"scans.jpg", MakeJpeg(image, {.scanPerComponent = true}), TOrientationRule::Upright,
         false},
        {"turned.jpg", WithApp1(plain, ExifPayload(6)), TOrientationRule::Upright, false},
        {"turned-as-stored.jpg", WithApp1(plain, ExifPayload(6)), TOrientationRule::AsStored, true},
        {"upright-tag.jpg", WithApp1(plain, ExifPayload(1)), TOrientationRule::Upright, true},
        {"named.png", plain, TOrientationRule::Upright, false},
        {"header.jpg", plain.left(40), TOrientationRule::Upright, false},
        {"empty.jpg", QByteArray(), TOrientationRule::Upright, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = WritePicture(dir, QString::fromLatin1(c.Name), c.Bytes);
        const std::unique_ptr<TJpegBands> bands = TJpegBands::Open(path, c.Rule);
        EXPECT_EQ(bool(bands), c.Streams);
        if (bands) {
            EXPECT_EQ(bands->Size(), image.size());
        }
    }
    EXPECT_FALSE(
        TJpegBands::Open(dir.filePath(QStringLiteral("missing.jpg")), TOrientationRule::Upright));
}

// A picture found broken half way writes nothing: no file is renamed into place, an old
// file keeps its bytes, a folder made for the grid goes again, and the error is the
// loader's.
TEST(StreamedGridFailure, ABrokenPictureWritesNothing)
{
    QTemporaryDir dir;
    const QByteArray jpeg = MakeJpeg(DetailedImage(320, 480), {.quality = 100});
    const QString path =
        WritePicture(dir, QStringLiteral("broken.jpg"), jpeg.left(jpeg.size() * 6 / 10));
    std::string loaderMessage;
    try {
        LoadPictureFile(path);
    } catch (const EImagingError& error) {
        loaderMessage = error.what();
    }
    ASSERT_FALSE(loaderMessage.empty());
    const std::vector<QRect> regions = GridRegions({320, 480}, {32, 24}, 10, 20);

    const QString existing = dir.filePath(QStringLiteral("existing"));
    ASSERT_TRUE(QDir().mkpath(existing));
    const QString old = WritePicture(dir, QStringLiteral("existing/broken_001.jpg"), "old");
    for (const QString& folder : {dir.filePath(QStringLiteral("new/deeper")), existing}) {
        SCOPED_TRACE(folder.toStdString());
        for (int workers : {1, 3}) {
            const std::unique_ptr<TJpegBands> bands =
                TJpegBands::Open(path, TOrientationRule::Upright);
            ASSERT_TRUE(bands);
            try {
                SaveStreamedGrid(*bands, regions, {32, 24}, folder, QStringLiteral("broken"), {},
                                 workers, 1);
                ADD_FAILURE() << "no error";
            } catch (const EImagingError& error) {
                EXPECT_EQ(std::string(error.what()), loaderMessage);
            }
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("new"))));
    EXPECT_EQ(QDir(existing).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("broken_001.jpg")});
    EXPECT_EQ(Contents(old), QByteArray("old"));
}

// A grid larger than the room left is refused with the batch saver's words, from the
// same first banners, before any file or folder is made.
TEST(StreamedGridFailure, AGridLargerThanTheRoomIsTheSaversRefusal)
{
    QTemporaryDir dir;
    const QString path = WritePicture(dir, QStringLiteral("photo.jpg"),
                                      MakeJpeg(DetailedImage(kPicture.width(), kPicture.height())));
    const std::vector<QRect> regions = GridRegions(kPicture, {30, 20}, 20, 20);
    const QString folder = dir.filePath(QStringLiteral("out"));
    SetDiskSpaceSource([](const QString&) { return TDiskSpace{100000, 4096}; });
    const QImage picture = LoadPictureFile(path);
    std::vector<TBanner> banners;
    for (const QRect& rect : regions)
        banners.push_back(TBanner(picture, rect));
    const QString expected =
        TBatchSaver(std::move(banners), folder, QStringLiteral("photo"), TExportOptions{})
            .RoomProblem();
    const std::unique_ptr<TJpegBands> bands = TJpegBands::Open(path, TOrientationRule::Upright);
    ASSERT_TRUE(bands);
    const TStreamedGridResult result =
        SaveStreamedGrid(*bands, regions, {30, 20}, folder, QStringLiteral("photo"), {}, 3, 1);
    SetDiskSpaceSource({});
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(result.RoomProblem, expected);
    EXPECT_EQ(result.Saved.written, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
