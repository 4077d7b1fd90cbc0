// Writing banners to files: one banner, names, each format's pixels, cancel, failures,
// the asynchronous run.
#include "export/BannerExport.h"
#include "core/CutGeometry.h"
#include "fileio/FileBatch.h"
#include "imaging/BmpCodec.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"
#include "tests/core/PixelHelpers.h"
#include "tests/support/HeifFixtures.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

// Names in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct TNameCase {
    const char* Base;
    qsizetype Number, Count;
    TBannerFormat Format;
    const char* Expected;
};

// PNG and WebP keep a picture's transparency; JPEG and BMP, which have none, get it over
// white.
TEST(EncodeBanner, TransparencyIsKeptInPngAndWebpAndOverWhiteElsewhere)
{
    QImage picture(16, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0));
    for (int x = 8; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            picture.setPixel(x, y, qRgba(255, 0, 0, 128));
    const TBanner banner(picture, picture.rect());
    const struct {
        TBannerFormat format;
        const char* qtFormat;
        QRgb clear;
        QRgb halfRed;
        int tolerance;
    } cases[] = {
        {TBannerFormat::Png, "PNG", qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 128), 0},
        {TBannerFormat::Webp, "WEBP", qRgba(0, 0, 0, 0), qRgba(255, 0, 0, 128), 4},
        {TBannerFormat::Bmp, "BMP", qRgb(255, 255, 255), qRgb(255, 127, 127), 1},
        {TBannerFormat::Jpeg, "JPEG", qRgb(255, 255, 255), qRgb(255, 127, 127), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qtFormat);
        const QImage decoded = QImage::fromData(EncodeBanner(banner, c.format), c.qtFormat)
                                   .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(decoded.size(), picture.size());
        for (const auto& [point, expected] :
             {std::pair{QPoint(2, 3), c.clear}, std::pair{QPoint(12, 3), c.halfRed}}) {
            const QRgb got = decoded.pixel(point);
            EXPECT_EQ(qAlpha(got), qAlpha(expected)) << std::hex << got;
            EXPECT_LE(std::max({std::abs(qRed(got) - qRed(expected)),
                                std::abs(qGreen(got) - qGreen(expected)),
                                std::abs(qBlue(got) - qBlue(expected))}),
                      c.tolerance)
                << std::hex << got;
        }
    }
}

TEST(BatchFileName, PadsToTheWidthOfTheCount)
{
    const TNameCase cases[] = {
        {"pic", 1, 400, TBannerFormat::Jpeg, "pic_001.jpg"},
        {"pic", 400, 400, TBannerFormat::Jpeg, "pic_400.jpg"},
        {"pic", 9, 9, TBannerFormat::Png, "pic_9.png"},
        {"pic", 1, 10, TBannerFormat::Bmp, "pic_01.bmp"},
        {"pic", 1000, 1000, TBannerFormat::Png, "pic_1000.png"},
        // A base name is taken as it is, placeholders and dots too.
        {"a%1b.v2", 3, 12, TBannerFormat::Jpeg, "a%1b.v2_03.jpg"},
    };
    for (const TNameCase& c : cases)
        EXPECT_EQ(BatchFileName(QString::fromUtf8(c.Base), c.Number, c.Count, c.Format),
                  QString::fromUtf8(c.Expected))
            << c.Base << " " << c.Number << "/" << c.Count;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

QStringList FileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

QImage ReadBack(const QString& path, TBannerFormat format)
{
    switch (format) {
    case TBannerFormat::Jpeg:
        return DecodeJpegFile(path);
    case TBannerFormat::Bmp:
        return LoadBmpFile(path);
    case TBannerFormat::Avif:
        return LoadPictureFile(path);
    case TBannerFormat::Png:
    case TBannerFormat::Webp:
        break;
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The written file holds the banner: lossless formats pixel for pixel, JPEG as the
// quality-100 encoding of exactly the banner's pixels.
void ExpectFileHolds(const QString& path, const TBanner& banner, TBannerFormat format)
{
    const QImage expected = banner.ToImage();
    const QImage written = ReadBack(path, format);
    ASSERT_EQ(written.size(), expected.size()) << path.toStdString();
    if (format == TBannerFormat::Jpeg) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), EncodeJpeg(expected, 100)) << path.toStdString();
        EXPECT_LT(MeanChannelDifference(written, expected), 2.0) << path.toStdString();
    } else {
        EXPECT_EQ(written, expected) << path.toStdString();
    }
}

// A few banners: inside the picture, over its top-left edge (white there), and from a
// picture of another pixel format.
std::vector<TBanner> MixedBanners()
{
    const QImage picture = CoordinatePicture(120, 80);
    return {CutBanner(picture, 10, 7, 48, 30), CutBanner(picture, -5, -9, 33, 21),
            CutBanner(picture.convertToFormat(QImage::Format_RGB888), 90, 60, 40, 30)};
}

// Banners that take long enough to encode that a cancel lands midway.
std::vector<TBanner> ManyBanners(int count)
{
    const QImage picture = CoordinatePicture(900, 600);
    std::vector<TBanner> banners;
    for (int i = 0; i < count; ++i)
        banners.push_back(CutBanner(picture, (i * 37) % 500, (i * 23) % 300, 400, 300));
    return banners;
}

const auto kAllFormats =
    testing::Values(TBannerFormat::Jpeg, TBannerFormat::Bmp, TBannerFormat::Png);

std::string FormatName(const testing::TestParamInfo<TBannerFormat>& info)
{
    return BannerFormatExtension(info.param).toStdString();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SaveOne : public testing::TestWithParam<TBannerFormat> {
protected:
    QTemporaryDir FDir;
};

// One banner replaces its file only once it is encoded and written whole; a failure
// names the file and the reason and leaves the old file as it was.
TEST_P(SaveOne, ReplacesTheFileWithTheWholeBanner)
{
    const QString name = "banner." + BannerFormatExtension(GetParam());
    const QString path = FDir.filePath(name);
    for (const TBanner& banner : MixedBanners()) {
        SaveBanner(banner, GetParam(), path);
        ExpectFileHolds(path, banner, GetParam());
    }

    const QByteArray before = Contents(path);
    EXPECT_THROW(SaveBanner(TBanner(), GetParam(), path), EImagingError);
    EXPECT_EQ(Contents(path), before);
    const QString missing = FDir.filePath("no-such-folder/" + name);
    try {
        SaveBanner(MixedBanners()[0], GetParam(), missing);
        ADD_FAILURE() << "no error raised";
    } catch (const EFileWriteError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      missing.toStdString() + "\r\nファイルを保存できません。", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(Entries(FDir.path()), QStringList{name}); // no temporary left
}

class BatchSave : public testing::TestWithParam<TBannerFormat> {
protected:
    QTemporaryDir FDir;
};

TEST_P(BatchSave, WritesEveryBannerInStoreOrder)
{
    const std::vector<TBanner> banners = MixedBanners();
    TBatchSaver saver(banners, FDir.path(), QStringLiteral("photo"), GetParam());
    QList<qsizetype> progress;
    QObject::connect(&saver, &TBatchSaver::Progress, [&](qsizetype done, qsizetype total) {
        EXPECT_EQ(total, 3);
        progress.append(done);
    });

    const TBatchSaveResult result = saver.Run();

    EXPECT_EQ(result.written, 3);
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.failedFile.isEmpty()) << result.error.toStdString();
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 3);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const QStringList paths = saver.TargetPaths();
    const QString ext = BannerFormatExtension(GetParam());
    EXPECT_EQ(FileNames(paths),
              QStringList({"photo_1." + ext, "photo_2." + ext, "photo_3." + ext}));
    EXPECT_EQ(Entries(FDir.path()), FileNames(paths)); // no temporary left
    for (std::size_t i = 0; i < banners.size(); ++i)
        ExpectFileHolds(paths[qsizetype(i)], banners[i], GetParam());
}

// The batch writes what one save writes with the same choices, in their format.
TEST(BatchSaveOptions, EveryFileIsEncodedWithTheChoices)
{
    QTemporaryDir dir;
    const std::vector<TBanner> banners = MixedBanners();
    for (const TExportOptions& options :
         {TExportOptions{.JpegQuality = 60, .Progressive = true, .Chroma = TChroma::Full444},
          TExportOptions{.Format = TBannerFormat::Webp, .WebpLossless = true}}) {
        TBatchSaver saver(banners, dir.path(), QStringLiteral("b"), options);
        ASSERT_EQ(saver.Run().written, 3);
        const QStringList paths = saver.TargetPaths();
        for (std::size_t i = 0; i < banners.size(); ++i) {
            EXPECT_TRUE(paths[qsizetype(i)].endsWith(BannerFormatExtension(options.Format)));
            EXPECT_EQ(Contents(paths[qsizetype(i)]), EncodeBanner(banners[i], options));
            EXPECT_NE(Contents(paths[qsizetype(i)]), EncodeBanner(banners[i], options.Format));
        }
    }
}

// Scaled banners, which the workers resample one thread each, come out as one save writes
// them, at their own size, whatever the number of workers.
TEST(BatchSaveScaled, EveryFileIsTheBannerResampledAtItsSize)
{
    QTemporaryDir dir;
    QImage translucent = CoordinatePicture(300, 200).convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(100, 60, qRgba(10, 20, 30, 40));
    const std::vector<TBanner> banners = {
        CutScaledBanner(CoordinatePicture(300, 200), QRect(10, 20, 240, 80), {60, 20}),
        CutScaledBanner(translucent, QRect(-30, 40, 90, 30), {120, 40}),
        CutScaledBanner(CoordinatePicture(300, 200), QRect(100, 100, 150, 50), {60, 20}),
    };
    for (const int workers : {1, 3}) {
        for (const TBannerFormat format : {TBannerFormat::Png, TBannerFormat::Jpeg}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << int(format));
            TBatchSaver saver(banners, dir.path(), QStringLiteral("s"), format);
            saver.SetWorkerCount(workers);
            ASSERT_EQ(saver.Run().written, 3);
            const QStringList paths = saver.TargetPaths();
            for (std::size_t i = 0; i < banners.size(); ++i) {
                EXPECT_EQ(QImage(paths[qsizetype(i)]).size(), banners[i].Size());
                EXPECT_EQ(Contents(paths[qsizetype(i)]), EncodeBanner(banners[i], format));
            }
        }
    }
}

TEST_P(BatchSave, CancelKeepsTheFinishedFilesWhole)
{
    const std::vector<TBanner> banners = ManyBanners(200);
    TBatchSaver saver(banners, FDir.path(), QStringLiteral("pic"), GetParam());
    QObject::connect(&saver, &TBatchSaver::Progress, [&](qsizetype done, qsizetype) {
        if (done >= 3)
            saver.Cancel();
    });

    const TBatchSaveResult result = saver.Run();

    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.failedFile.isEmpty());
    EXPECT_GE(result.written, 3);
    EXPECT_LT(result.written, 200);
    // The files in flight were finished: the written ones are the first, complete.
    const QStringList written = saver.TargetPaths().mid(0, result.written);
    EXPECT_EQ(Entries(FDir.path()), FileNames(written));
    for (qsizetype i = 0; i < written.size(); ++i)
        ExpectFileHolds(written[i], banners[std::size_t(i)], GetParam());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveOne, kAllFormats, FormatName);

INSTANTIATE_TEST_SUITE_P(Formats, BatchSave, kAllFormats, FormatName);

// A file that cannot be written stops the batch: the failure names it and the
// reason, the count says what is on disk, and nothing partial or temporary is left.
TEST(BatchSaveFailure, ReportsTheFileAndWhatWasWritten)
{
    QTemporaryDir dir;
    const std::vector<TBanner> banners = ManyBanners(40);
    TBatchSaver saver(banners, dir.path(), QStringLiteral("pic"), TBannerFormat::Png);
    const QString blocked = saver.TargetPaths()[4];
    // A folder where a file should go cannot be replaced by one.
    ASSERT_TRUE(QDir().mkdir(blocked));
    const QStringList before = Entries(dir.path());

    const TBatchSaveResult result = saver.Run();

    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.failedFile, blocked);
    EXPECT_TRUE(result.error.contains(blocked)) << result.error.toStdString();
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    QStringList written;
    for (const QString& path : saver.TargetPaths()) {
        if (QFileInfo(path).isFile())
            written.append(path);
    }
    EXPECT_EQ(result.written, written.size());
    EXPECT_LT(result.written, 40);
    QStringList expectedEntries = FileNames(written) + before;
    expectedEntries.sort();
    EXPECT_EQ(Entries(dir.path()), expectedEntries);
    for (const QString& path : written)
        ExpectFileHolds(path, banners[std::size_t(saver.TargetPaths().indexOf(path))],
                        TBannerFormat::Png);
}

TEST(BatchSaveFailure, ReadOnlyFolderWritesNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere; the command-line tests cover this as another user";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TBatchSaver saver(MixedBanners(), dir.path(), QStringLiteral("pic"), TBannerFormat::Jpeg);
    const TBatchSaveResult result = saver.Run();
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.written, 0);
    EXPECT_FALSE(result.failedFile.isEmpty());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

// Written files wait for their common sync holding descriptors: a batch larger than the
// descriptor limit allows must still write every file.
TEST(BatchSaveLimits, MoreFilesThanTheDescriptorLimit)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 128);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    QTemporaryDir dir;
    const QImage picture = CoordinatePicture(40, 30);
    std::vector<TBanner> banners;
    for (int i = 0; i < 300; ++i)
        banners.push_back(CutBanner(picture, i % 30, i % 20, 8, 8));
    TBatchSaver saver(banners, dir.path(), QStringLiteral("tiny"), TBannerFormat::Bmp);

    const TBatchSaveResult result = saver.Run();
    setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_TRUE(result.failedFile.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.written, 300);
    EXPECT_EQ(Entries(dir.path()), FileNames(saver.TargetPaths()));
    ExpectFileHolds(saver.TargetPaths().last(), banners.back(), TBannerFormat::Bmp);
}

// Started asynchronously, the batch reports to the thread that started it.
TEST(BatchSaveAsync, ReportsInTheStartingThread)
{
    QTemporaryDir dir;
    const std::vector<TBanner> banners = ManyBanners(12);
    TBatchSaver saver(banners, dir.path(), QStringLiteral("pic"), TBannerFormat::Bmp);
    QList<qsizetype> progress;
    bool otherThread = false;
    QObject::connect(&saver, &TBatchSaver::Progress, [&](qsizetype done, qsizetype) {
        otherThread |= QThread::currentThread() != saver.thread();
        progress.append(done);
    });
    QSignalSpy finished(&saver, &TBatchSaver::Finished);

    // The window keeps a copy of the names while the workers run. Were a worker to
    // detach the list they share, several could do so at once and corrupt it.
    const QStringList names = saver.TargetPaths();
    saver.Start();
    ASSERT_TRUE(finished.wait(60000));

    EXPECT_EQ(saver.TargetPaths().constData(), names.constData()) << "the list stayed shared";
    EXPECT_FALSE(otherThread);
    ASSERT_EQ(finished.count(), 1);
    const auto result = finished.first().first().value<TBatchSaveResult>();
    EXPECT_EQ(result.written, 12);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 12);
    for (std::size_t i = 0; i < banners.size(); ++i)
        ExpectFileHolds(saver.TargetPaths()[qsizetype(i)], banners[i], TBannerFormat::Bmp);
}

// A saver destroyed while its batch runs stops it and waits: no file is left half-done.
TEST(BatchSaveAsync, DestroyedWhileRunningLeavesOnlyWholeFiles)
{
    QTemporaryDir dir;
    const std::vector<TBanner> banners = ManyBanners(100);
    QStringList paths;
    {
        TBatchSaver saver(banners, dir.path(), QStringLiteral("pic"), TBannerFormat::Png);
        paths = saver.TargetPaths();
        saver.Start();
        QThread::msleep(20);
    }
    const QStringList entries = Entries(dir.path());
    EXPECT_EQ(entries, FileNames(paths.mid(0, entries.size())));
    for (qsizetype i = 0; i < entries.size(); ++i)
        ExpectFileHolds(paths[i], banners[std::size_t(i)], TBannerFormat::Png);
}

} // namespace

namespace {

// Sizes for people: the need rounded up, the room down, so that a refusal never shows
// two equal figures.
TEST(NoRoomMessage, GivesTheNeedAndTheRoomInReadableUnits)
{
    const struct {
        qint64 Needed, Available;
        const char* Expected;
    } cases[] = {
        {1288490188, 314572800, "必要: 約 1.2 GB、空き: 300 MB"},
        {1288490189, 314572800, "必要: 約 1.3 GB、空き: 300 MB"},
        {2100, 2048, "必要: 約 2.1 KB、空き: 2.0 KB"},
        {900, 0, "必要: 約 900 バイト、空き: 0 バイト"},
        {15LL << 40, 1023, "必要: 約 15 TB、空き: 1023 バイト"},
    };
    for (const auto& c : cases) {
        const QString message = NoRoomMessage(c.Needed, c.Available);
        EXPECT_TRUE(message.startsWith(QStringLiteral("保存先の空き容量が足りません。")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QString::fromUtf8(c.Expected))) << message.toStdString();
    }
}

// Stands in for the file system's free space while it lives.
struct TFakeRoom {
    explicit TFakeRoom(std::optional<TDiskSpace> space)
    {
        SetDiskSpaceSource([this, space](const QString& folder) {
            Asked.append(folder);
            return space;
        });
    }
    ~TFakeRoom() { SetDiskSpaceSource({}); }
    QStringList Asked;
};

// Bitmaps of one size are all alike in length: the estimate is what the batch writes,
// in whole blocks, and a batch is refused exactly when that exceeds the room.
TEST(BatchRoom, EstimateIsWhatTheBatchTakesAndDecidesTheRefusal)
{
    QTemporaryDir dir;
    const QImage picture = CoordinatePicture(40, 30);
    std::vector<TBanner> banners;
    for (int i = 0; i < 10; ++i)
        banners.push_back(CutBanner(picture, i, i, 8, 8));
    TBatchSaver saver(banners, dir.path(), QStringLiteral("b"), TBannerFormat::Bmp);
    const qint64 bmpBytes = 54 + 8 * 8 * 3;
    EXPECT_EQ(saver.EstimatedBytes(1), 10 * bmpBytes);
    EXPECT_EQ(saver.EstimatedBytes(4096), 10 * 4096);

    const struct {
        const char* Name;
        std::optional<TDiskSpace> Space;
        bool Refused;
    } cases[] = {
        {"room to spare", TDiskSpace{1 << 20, 4096}, false},
        {"exactly enough", TDiskSpace{10 * 4096, 4096}, false},
        {"one block short", TDiskSpace{9 * 4096, 4096}, true},
        {"small blocks, short by a byte", TDiskSpace{10 * bmpBytes - 1, 1}, true},
        {"room unknown", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeRoom room(c.Space);
        const QString problem = saver.RoomProblem();
        EXPECT_EQ(room.Asked, QStringList{dir.path()});
        EXPECT_EQ(!problem.isEmpty(), c.Refused) << problem.toStdString();
        if (c.Refused) {
            EXPECT_EQ(problem,
                      NoRoomMessage(saver.EstimatedBytes(c.Space->BlockSize), c.Space->Available));
        }
    }
    EXPECT_TRUE(Entries(dir.path()).isEmpty()) << "the estimate writes nothing";

    // Written, the files take what was estimated; run again, they give their room back.
    ASSERT_EQ(saver.Run().written, 10);
    qint64 written = 0;
    for (const QString& path : saver.TargetPaths())
        written += QFileInfo(path).size();
    EXPECT_EQ(written, saver.EstimatedBytes(1));
    TBatchSaver again(banners, dir.path(), QStringLiteral("b"), TBannerFormat::Bmp);
    TFakeRoom full(TDiskSpace{0, 4096});
    EXPECT_TRUE(again.RoomProblem().isEmpty());
}

// The room of a folder still to be made is that of the nearest folder there is.
TEST(BatchRoom, RoomOfAFolderNotYetMadeIsItsParentsRoom)
{
    QTemporaryDir dir;
    const std::optional<TDiskSpace> here = DiskSpaceOf(dir.path());
    ASSERT_TRUE(here.has_value());
    EXPECT_GE(here->BlockSize, 512);
    const std::optional<TDiskSpace> below = DiskSpaceOf(dir.filePath(QStringLiteral("a/b/c")));
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->BlockSize, here->BlockSize);
    EXPECT_LE(std::abs(below->Available - here->Available), 64 << 20);
}

// A missing folder is made with its parents, as "mkdir -p" does; one that cannot be made
// is the batch's failure, named with the reason, and nothing is written.
TEST(BatchSaveFolder, MakesAMissingFolderOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString nested = dir.filePath(QStringLiteral("one/two/three"));
    TBatchSaver saver(MixedBanners(), nested, QStringLiteral("p"), TBannerFormat::Png);
    const TBatchSaveResult made = saver.Run();
    EXPECT_TRUE(made.failedFile.isEmpty()) << made.error.toStdString();
    EXPECT_EQ(made.written, 3);
    EXPECT_EQ(Entries(nested), FileNames(saver.TargetPaths()));

    // Under a file no folder can be made.
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString under = file + QStringLiteral("/out");
    TBatchSaver blocked(MixedBanners(), under, QStringLiteral("p"), TBannerFormat::Png);
    const TBatchSaveResult failed = blocked.Run();
    EXPECT_EQ(failed.written, 0);
    EXPECT_EQ(failed.failedFile, under);
    EXPECT_TRUE(failed.error.contains(under)) << failed.error.toStdString();
    EXPECT_TRUE(failed.error.contains(QStringLiteral("フォルダーを作成できません")));
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

} // namespace
