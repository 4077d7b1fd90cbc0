// The program run from the command line, as a process without any display: argument
// lists with their exit status, messages and the files they write.
#include "cli/CommandLine.h"
#include "core/CutGeometry.h"
#include "imaging/AttentionPlace.h"
#include "imaging/BmpCodec.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"
#include "imaging/Resample.h"
#include "imaging/WebpCodec.h"
#include "kwlib/KWIniFile.h"
#include "settings/ProgramSettings.h"
#include "tests/core/PixelHelpers.h"
#include "tests/imaging/ProfileFixtures.h"
#include "tests/support/ExifBlocks.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/HeifFixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

// Names in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out, Err;
};

// Runs the program as users start it (or the given executable) with no display at
// all: no X or Wayland display, no Qt platform. With a locale, that is the only
// language setting the program sees (LANG).
TRun RunProgram(const QStringList& arguments, const QStringList& prefix = {},
                const QString& program = QStringLiteral(BANNERCUT_BINARY),
                const QString& locale = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!locale.isEmpty()) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), locale);
    }
    process.setProcessEnvironment(environment);
    if (prefix.isEmpty())
        process.start(program, arguments);
    else
        process.start(prefix.first(), prefix.mid(1) + QStringList{program} + arguments);
    TRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.Err = QStringLiteral("did not finish normally");
        return run;
    }
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// A file expected from a run: the banner at Origin of the given size, cut from the
// picture as decoded.
struct TExpectedFile {
    const char* Name;
    QPoint Origin;
    QSize Size;
};

struct TCase {
    const char* Name;
    std::vector<const char*> Arguments; // {dir} the output folder, {jpg} {bmp} the pictures
    int ExitCode;
    const char* StdoutHas;
    const char* StderrHas;
    std::vector<TExpectedFile> Files; // every entry of the output folder afterwards
};

void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The pictures in a folder: 130 x 90, every pixel telling its place, as a JPEG
// (pic.jpg) and as a bitmap (shot.bmp), a JPEG cut short (broken.jpg) and a text
// named as a JPEG (notaphoto.jpg).
void WritePictures(const QString& folder)
{
    const QImage picture = CoordinatePicture(130, 90);
    const QByteArray jpeg = EncodeJpeg(picture, 90);
    for (const auto& [name, bytes] :
         {std::pair{"pic.jpg", jpeg}, std::pair{"broken.jpg", jpeg.left(300)},
          std::pair{"p3.jpg", EncodeJpeg(picture, 90, DisplayP3Profile())},
          std::pair{"notaphoto.jpg", QByteArray("not a photo\n")}}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("shot.bmp")), "BMP"));
}

// The pictures of WritePictures, shared by the cases.
class CommandLine : public testing::TestWithParam<TCase> {
protected:
    static void SetUpTestSuite()
    {
        Pictures = std::make_unique<QTemporaryDir>();
        WritePictures(Pictures->path());
    }
    static void TearDownTestSuite() { Pictures.reset(); }

    QStringList Arguments(const std::vector<const char*>& pattern) const
    {
        QStringList arguments;
        for (const char* part : pattern) {
            QString argument = QString::fromUtf8(part);
            argument.replace(QStringLiteral("{dir}"), Out.path());
            argument.replace(QStringLiteral("{pics}"), Pictures->path());
            arguments.append(argument);
        }
        return arguments;
    }

    // What a written file holds, decoded; and what the store would hold.
    static QImage Decoded(const QString& path)
    {
        const QString ext = QFileInfo(path).suffix().toLower();
        if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
            return DecodeJpegFile(path);
        if (ext == QLatin1String("bmp"))
            return LoadBmpFile(path);
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    static inline std::unique_ptr<QTemporaryDir> Pictures;
    QTemporaryDir Out;
};

TEST_P(CommandLine, ExitStatusMessagesAndFiles)
{
    const TCase& c = GetParam();
    const TRun run = RunProgram(Arguments(c.Arguments));
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QString::fromUtf8(c.StdoutHas))) << run.Out.toStdString();
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.StderrHas))) << run.Err.toStdString();
    if (c.ExitCode != 0) {
        EXPECT_FALSE(run.Err.isEmpty());
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
    }

    QStringList names;
    for (const TExpectedFile& file : c.Files)
        names.append(QString::fromUtf8(file.Name));
    names.sort();
    ASSERT_EQ(Entries(Out.path()), names);

    // Each file holds the banner the window would store: bitmaps and PNGs pixel for
    // pixel, JPEGs as the quality-100 encoding of exactly those pixels.
    const bool fromBitmap = Arguments(c.Arguments).last().endsWith(QLatin1String(".bmp"));
    const QImage picture = fromBitmap
                               ? LoadBmpFile(Pictures->filePath(QStringLiteral("shot.bmp")))
                               : DecodeJpegFile(Pictures->filePath(QStringLiteral("pic.jpg")));
    for (const TExpectedFile& file : c.Files) {
        const QString path = Out.filePath(QString::fromUtf8(file.Name));
        const QImage banner = CutBanner(picture, file.Origin.x(), file.Origin.y(),
                                        file.Size.width(), file.Size.height())
                                  .ToImage();
        const QString ext = QFileInfo(path).suffix().toLower();
        if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), EncodeJpeg(banner, 100)) << file.Name;
        } else {
            EXPECT_EQ(Decoded(path), banner) << file.Name;
        }
    }
}

const QSize kBanner(60, 40);

INSTANTIATE_TEST_SUITE_P(
    Runs, CommandLine,
    testing::Values(
        // 130 x 90, 60 x 40, 3 x 2: steps 35 and 50; every column and row but the first
        // starts one pixel before its multiple of the step.
        TCase{"GridJpeg",
              {"--grid", "3x2", "--size", "60x40", "--out", "{dir}", "{pics}/pic.jpg"},
              0,
              "",
              "",
              {{"pic_1.jpg", {0, 0}, kBanner},
               {"pic_2.jpg", {34, 0}, kBanner},
               {"pic_3.jpg", {69, 0}, kBanner},
               {"pic_4.jpg", {0, 49}, kBanner},
               {"pic_5.jpg", {34, 49}, kBanner},
               {"pic_6.jpg", {69, 49}, kBanner}}},
        // A banner one pixel wider than the picture with 3 columns: the step truncates
        // to 0, every banner starts at the left edge and ends in a white column. The
        // repeats are written, with a warning.
        TCase{"GridWiderThanPictureBmp",
              {"--grid=3x2", "--size=131x40", "--format=bmp", "--out={dir}", "{pics}/shot.bmp"},
              0,
              "",
              "横に並ぶバナーは同じ画像になります",
              {{"shot_1.bmp", {0, 0}, {131, 40}},
               {"shot_2.bmp", {0, 0}, {131, 40}},
               {"shot_3.bmp", {0, 0}, {131, 40}},
               {"shot_4.bmp", {0, 49}, {131, 40}},
               {"shot_5.bmp", {0, 49}, {131, 40}},
               {"shot_6.bmp", {0, 49}, {131, 40}}}},
        // Ten or more banners: the numbers are padded to the width of the count.
        TCase{"GridPngPadded",
              {"{pics}/pic.jpg", "--format", "png", "--grid", "5X2", "--size", "20x20", "--out",
               "{dir}"},
              0,
              "",
              "",
              {{"pic_01.png", {0, 0}, {20, 20}},
               {"pic_02.png", {26, 0}, {20, 20}},
               {"pic_03.png", {53, 0}, {20, 20}},
               {"pic_04.png", {80, 0}, {20, 20}},
               {"pic_05.png", {107, 0}, {20, 20}},
               {"pic_06.png", {0, 69}, {20, 20}},
               {"pic_07.png", {26, 69}, {20, 20}},
               {"pic_08.png", {53, 69}, {20, 20}},
               {"pic_09.png", {80, 69}, {20, 20}},
               {"pic_10.png", {107, 69}, {20, 20}}}},
        TCase{"CutJpeg",
              {"--cut", "7,5", "--size", "50x30", "--out", "{dir}/one.jpg", "{pics}/pic.jpg"},
              0,
              "",
              "",
              {{"one.jpg", {7, 5}, {50, 30}}}},
        // Negative positions, as a separate value and joined; white outside the picture.
        TCase{"CutNegativePng",
              {"--cut", "-10,-3", "--size", "50x30", "--out", "{dir}/one.png", "{pics}/shot.bmp"},
              0,
              "",
              "",
              {{"one.png", {-10, -3}, {50, 30}}}},
        TCase{"CutOverTheEdgeBmp",
              {"--cut=100,70", "--size=50x30", "--out={dir}/edge.BMP", "{pics}/shot.bmp"},
              0,
              "",
              "",
              {{"edge.BMP", {100, 70}, {50, 30}}}},
        TCase{"CutJpegExtension",
              {"--cut", "0,0", "--size", "130x90", "--out", "{dir}/all.JPEG", "{pics}/pic.jpg"},
              0,
              "",
              "",
              {{"all.JPEG", {0, 0}, {130, 90}}}},
        TCase{"Help", {"--help"}, 0, "--grid", "", {}},
        TCase{"Version", {"--version"}, 0, "BannerCut ", "", {}},
        // One row or column: spread as a grid across, centred the other way (130 - 60 = 70
        // and 90 - 40 = 50, halved), or where --cut puts the frame.
        TCase{"GridOfOneColumnCentred",
              {"--grid", "1x2", "--size", "60x40", "--out", "{dir}", "{pics}/pic.jpg"},
              0,
              "",
              "",
              {{"pic_1.jpg", {35, 0}, kBanner}, {"pic_2.jpg", {35, 49}, kBanner}}},
        TCase{"GridOfOneRowCentred",
              {"--grid", "3x1", "--size", "60x40", "--out", "{dir}", "{pics}/pic.jpg"},
              0,
              "",
              "",
              {{"pic_1.jpg", {0, 25}, kBanner},
               {"pic_2.jpg", {34, 25}, kBanner},
               {"pic_3.jpg", {69, 25}, kBanner}}},
        TCase{"GridOfOneRowAtTheCut",
              {"--grid", "3x1", "--cut", "-9,60", "--size", "60x40", "--out", "{dir}",
               "{pics}/shot.bmp"},
              0,
              "",
              "",
              {{"shot_1.jpg", {0, 60}, kBanner},
               {"shot_2.jpg", {34, 60}, kBanner},
               {"shot_3.jpg", {69, 60}, kBanner}}},
        TCase{"OneByOneAtTheCut",
              {"--grid", "1x1", "--cut", "-9,60", "--size", "60x40", "--format", "png", "--out",
               "{dir}", "{pics}/pic.jpg"},
              0,
              "",
              "",
              {{"pic_1.png", {-9, 60}, kBanner}}},
        // One picture into a folder, named by a trailing slash or by being one: a batch of
        // one, --format allowed, ended by the summary line.
        TCase{"CutIntoAFolderEndingInASlash",
              {"--cut", "7,5", "--size", "50x30", "--out", "{dir}/", "{pics}/pic.jpg"},
              0,
              "",
              "bannercut: 処理した画像: 1 / 1、保存したファイル: 1 (",
              {{"pic.jpg", {7, 5}, {50, 30}}}},
        TCase{"CutIntoAnExistingFolder",
              {"--cut", "7,5", "--size", "50x30", "--format", "png", "--out", "{dir}",
               "{pics}/shot.bmp"},
              0,
              "",
              "、失敗: 0\n",
              {{"shot.png", {7, 5}, {50, 30}}}},
        // Refused before anything is read or written.
        TCase{"NoPicture", {"--grid", "3x2", "--size", "60x40", "--out", "{dir}"}, 2, "", "", {}},
        TCase{"NoSize", {"--grid", "3x2", "--out", "{dir}", "{pics}/pic.jpg"}, 2, "", "--size", {}},
        TCase{"NoOut", {"--cut", "1,1", "--size", "60x40", "{pics}/pic.jpg"}, 2, "", "--out", {}},
        TCase{"ZeroSize",
              {"--grid", "3x2", "--size", "0x40", "--out", "{dir}", "{pics}/pic.jpg"},
              2,
              "",
              "0x40",
              {}},
        TCase{"SizeNotNumbers",
              {"--cut", "1,1", "--size", "60x", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
              2,
              "",
              "--size",
              {}},
        TCase{"GridOfNoColumn",
              {"--grid", "0x2", "--size", "60x40", "--out", "{dir}", "{pics}/pic.jpg"},
              2,
              "",
              "--grid",
              {}},
        TCase{"GridTooLarge",
              {"--grid", "1000x2", "--size", "60x40", "--out", "{dir}", "{pics}/pic.jpg"},
              2,
              "",
              "--grid",
              {}},
        TCase{"GridAndCut",
              {"--grid", "3x2", "--cut", "0,0", "--size", "60x40", "--out", "{dir}",
               "{pics}/pic.jpg"},
              2,
              "",
              "--cut",
              {}},
        TCase{"UnknownFormat",
              {"--grid", "3x2", "--size", "60x40", "--format", "gif", "--out", "{dir}",
               "{pics}/pic.jpg"},
              2,
              "",
              "gif",
              {}},
        TCase{"FormatWithCut",
              {"--cut", "0,0", "--size", "60x40", "--format", "png", "--out", "{dir}/a.png",
               "{pics}/pic.jpg"},
              2,
              "",
              "--format",
              {}},
        TCase{"CutToUnknownExtension",
              {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/a.gif", "{pics}/pic.jpg"},
              2,
              "",
              "a.gif",
              {}},
        TCase{"SizeWithoutGridOrCut", {"--size", "60x40", "{pics}/pic.jpg"}, 2, "", "--size", {}},
        TCase{"UnknownOption", {"--frobnicate", "{pics}/pic.jpg"}, 2, "", "frobnicate", {}},
        // A value in a message is the one given, even one that looks like a placeholder.
        TCase{"SizeShownAsGiven",
              {"--cut", "0,0", "--size", "%2x1", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
              2,
              "",
              "\"%2x1\"",
              {}},
        // Any option given twice, even with the same value, rather than the last one.
        TCase{"OutGivenTwice",
              {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/a.jpg", "--out={dir}/b.jpg",
               "{pics}/pic.jpg"},
              2,
              "",
              "--out は 1 回だけ指定してください。",
              {}},
        TCase{"GridGivenTwice",
              {"--grid", "2x2", "--grid", "2x2", "--size", "60x40", "--out", "{dir}",
               "{pics}/pic.jpg"},
              2,
              "",
              "--grid は 1 回だけ指定してください。",
              {}},
        TCase{"BadQuality",
              {"--grid", "2x2", "--size", "60x40", "--quality", "0", "--out", "{dir}",
               "{pics}/pic.jpg"},
              2,
              "",
              "bannercut: --quality の値 \"0\" が正しくありません (1〜100 の整数)。\n"
              "使い方は bannercut --help で表示されます。",
              {}},
        TCase{"FromOfNoPixels",
              {"--cut", "0,0", "--from", "0x40", "--size", "60x40", "--out", "{dir}/a.png",
               "{pics}/pic.jpg"},
              2,
              "",
              "--from の値 \"0x40\"",
              {}},
        TCase{"FromWithoutCutOrGrid", {"--from", "60x40", "{pics}/pic.jpg"}, 2, "", "--from", {}},
        TCase{"UnknownPlace",
              {"--place", "left", "--size", "60x40", "--out", "{dir}/a.png", "{pics}/pic.jpg"},
              2,
              "",
              "(attention か centre)",
              {}},
        TCase{"PlaceWithPosition",
              {"--cut", "1,1", "--place", "centre", "--size", "60x40", "--out", "{dir}/a.png",
               "{pics}/pic.jpg"},
              2,
              "",
              "--cut X,Y と --place",
              {}},
        // A region whose last pixel lies beyond the largest position.
        TCase{"FromBeyondTheLargestPosition",
              {"--cut", "2147483600,0", "--from", "60x40", "--size", "6x4", "--out", "{dir}/a.png",
               "{pics}/pic.jpg"},
              2,
              "",
              "--cut の値 \"2147483600,0\"",
              {}},
        TCase{
            "CutBeyondTheLargestPosition",
            {"--cut", "2147483647,0", "--size", "60x40", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
            2,
            "",
            "--cut の値 \"2147483647,0\"",
            {}},
        TCase{"SizeOfMorePixelsThanAPicture",
              {"--cut", "0,0", "--size", "65500x65500", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
              2,
              "",
              "536870912 ピクセル、2 GiB",
              {}},
        TCase{"QualityForPng",
              {"--cut", "0,0", "--size", "60x40", "--quality", "80", "--out", "{dir}/a.png",
               "{pics}/pic.jpg"},
              2,
              "",
              "--quality は JPEG、非可逆の WebP か AVIF の保存にだけ指定できます。",
              {}},
        // Failures while working: still nothing written.
        TCase{"PictureTooSmall",
              {"--grid", "2x2", "--size", "200x40", "--out", "{dir}", "{pics}/pic.jpg"},
              1,
              "",
              kPictureTooSmallMessage.Source,
              {}},
        TCase{"MissingPicture",
              {"--grid", "3x2", "--size", "60x40", "--out", "{dir}", "{pics}/none.jpg"},
              1,
              "",
              "none.jpg",
              {}},
        TCase{"BrokenPicture",
              {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/a.jpg", "{pics}/broken.jpg"},
              1,
              "",
              "broken.jpg",
              {}},
        // A file's name followed by a colon, as on any command line.
        TCase{"NotAPhoto",
              {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/a.jpg", "{pics}/notaphoto.jpg"},
              1,
              "",
              "notaphoto.jpg: 不正な JPG ファイルです。",
              {}},
        // A folder that is a file: the line cannot be followed.
        TCase{"OutIsAFile",
              {"--grid", "3x2", "--size", "60x40", "--out", "{pics}/shot.bmp", "{pics}/pic.jpg"},
              2,
              "",
              "フォルダーではありません",
              {}},
        TCase{"OutIsAFileWithASlash",
              {"--cut", "0,0", "--size", "60x40", "--out", "{pics}/shot.bmp/", "{pics}/pic.jpg"},
              2,
              "",
              "shot.bmp/\" はフォルダーではありません",
              {}},
        TCase{"SeveralPicturesIntoAFile",
              {"--cut", "0,0", "--size", "60x40", "--out", "{pics}/shot.bmp", "{pics}/pic.jpg",
               "{pics}/p3.jpg"},
              2,
              "",
              "フォルダーではありません",
              {}},
        TCase{"CutIntoMissingFolder",
              {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/none/a.jpg", "{pics}/pic.jpg"},
              1,
              "",
              "a.jpg",
              {}}),
    [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

// A picture for --place attention: flat grey with one small patch of red and blue
// squares, the only detail there is.
QImage BusyPatchPicture()
{
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(qRgb(128, 128, 128));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(140 + x, 70 + y,
                             (x / 2 + y / 2) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return picture;
}

// --from and --place: each file holds the region of the picture (as the program decodes
// it) resampled to the banner's size, the region at the position given, where the grid
// of the region's size puts it, or where the picture suggests.
TEST(CommandLineRegions, EachBannerIsItsRegionResampled)
{
    QTemporaryDir pictures;
    WritePictures(pictures.path());
    const QImage busy = BusyPatchPicture();
    ASSERT_TRUE(busy.save(pictures.filePath(QStringLiteral("busy.png"))));
    const QImage jpeg = DecodeJpegFile(pictures.filePath(QStringLiteral("pic.jpg")));
    const QImage bitmap = LoadBmpFile(pictures.filePath(QStringLiteral("shot.bmp")));

    struct TRegionFile {
        const char* Name;
        const QImage* Picture;
        QRect Region;
        QSize Size;
    };
    struct TRegionCase {
        std::vector<const char*> Arguments; // {dir} the output folder, {pics} the pictures'
        std::vector<TRegionFile> Files;     // every file written
    };
    const TRegionCase cases[] = {
        // Reduced, from the JPEG's part under the region only.
        {{"--cut", "7,5", "--from", "100x60", "--size", "50x30", "--out", "{dir}/one.png",
          "{pics}/pic.jpg"},
         {{"one.png", &jpeg, {7, 5, 100, 60}, {50, 30}}}},
        // Enlarged, over the picture's corner: white beyond it.
        {{"--cut=100,70", "--from=40x30", "--size=80x60", "--out={dir}/up.bmp", "{pics}/shot.bmp"},
         {{"up.bmp", &bitmap, {100, 70, 40, 30}, {80, 60}}}},
        // 130 x 90 in 2 x 2 regions of 80 x 50: steps 50 and 40, as the banner's size would
        // give 90 and 65.
        {{"--grid", "2x2", "--from", "80x50", "--size", "40x25", "--format", "png", "--out",
          "{dir}", "{pics}/pic.jpg"},
         {{"pic_1.png", &jpeg, {0, 0, 80, 50}, {40, 25}},
          {"pic_2.png", &jpeg, {49, 0, 80, 50}, {40, 25}},
          {"pic_3.png", &jpeg, {0, 39, 80, 50}, {40, 25}},
          {"pic_4.png", &jpeg, {49, 39, 80, 50}, {40, 25}}}},
        // Centred: the larger half of an odd difference to the right and below.
        {{"--place", "centre", "--from", "41x31", "--size", "20x15", "--out", "{dir}/c.png",
          "{pics}/shot.bmp"},
         {{"c.png", &bitmap, {44, 29, 41, 31}, {20, 15}}}},
        {{"--place", "centre", "--size", "60x40", "--format", "bmp", "--out", "{dir}",
          "{pics}/shot.bmp", "{pics}/busy.png"},
         {{"shot.bmp", &bitmap, {35, 25, 60, 40}, {60, 40}},
          {"busy.bmp", &busy, {70, 40, 60, 40}, {60, 40}}}},
    };
    for (const TRegionCase& c : cases) {
        QTemporaryDir out;
        QStringList arguments;
        for (const char* part : c.Arguments)
            arguments.append(QString::fromUtf8(part)
                                 .replace(QStringLiteral("{dir}"), out.path())
                                 .replace(QStringLiteral("{pics}"), pictures.path()));
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const TRun run = RunProgram(arguments);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        QStringList names;
        for (const TRegionFile& file : c.Files)
            names.append(QString::fromUtf8(file.Name));
        names.sort();
        ASSERT_EQ(Entries(out.path()), names);
        for (const TRegionFile& file : c.Files) {
            const QImage written = QImage(out.filePath(QString::fromUtf8(file.Name)))
                                       .convertToFormat(QImage::Format_RGB32);
            // A region of the banner's size is copied as it is.
            const QImage expected = file.Region.size() == file.Size
                                        ? file.Picture->copy(file.Region)
                                        : ResampledRegion(*file.Picture, file.Region, file.Size);
            EXPECT_EQ(written, expected) << file.Name;
        }
    }
}

// --place attention puts the frame over the one busy patch of a flat picture: the banner
// holds the whole patch, resampled when --from gives the frame.
TEST(CommandLineRegions, AttentionFindsTheBusyPatch)
{
    QTemporaryDir dir;
    const QImage busy = BusyPatchPicture();
    const QString picture = dir.filePath(QStringLiteral("busy.png"));
    ASSERT_TRUE(busy.save(picture));

    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    TRun run = RunProgram({"--place", "attention", "--size", "50x40", "--out", plain, picture});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage banner = QImage(plain).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(banner.size(), QSize(50, 40));
    int patchPixels = 0;
    for (int y = 0; y < banner.height(); ++y)
        for (int x = 0; x < banner.width(); ++x)
            patchPixels += banner.pixel(x, y) != qRgb(128, 128, 128);
    EXPECT_EQ(patchPixels, 20 * 20);

    // The frame is --from's region, which the banner then shows whole at half its size.
    const QString scaled = dir.filePath(QStringLiteral("scaled.png"));
    run = RunProgram(
        {"--place", "attention", "--from", "60x40", "--size", "30x20", "--out", scaled, picture});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QPoint place = AttentionPlace(busy, QSize(60, 40));
    EXPECT_TRUE(QRect(place, QSize(60, 40)).contains(QRect(140, 70, 20, 20)))
        << place.x() << "," << place.y();
    EXPECT_EQ(QImage(scaled).convertToFormat(QImage::Format_RGB32),
              ResampledRegion(busy, QRect(place, QSize(60, 40)), QSize(30, 20)));
}

// Phones' HEIC photos in, AVIF headers out: a cut is the upright picture's pixels as
// libheif's own tool decodes them, and the headers are files avifdec reads, with the
// photo's profile.
TEST(CommandLineHeif, PhonePhotosBecomeAvifHeaders)
{
    QTemporaryDir dir;
    const QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    const QString phone = dir.filePath(QStringLiteral("phone.heic"));
    const QString web = dir.filePath(QStringLiteral("web.avif"));
    for (const auto& [path, bytes] :
         {std::pair{phone,
                    MakeHeif(ColourfulImage(500, 800), {.Orientation = 6, .IccProfile = p3})},
          std::pair{web,
                    MakeHeif(ColourfulImage(640, 360),
                             {.Codec = THeifCodec::Av1, .Orientation = 1, .IccProfile = {}})}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    TRun run = RunProgram({"--cut", "350,150", "--size", "300x200", "--out", cut, phone});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QImage reference = HeifConvertDecode(phone, dir.path());
    ASSERT_EQ(reference.size(), QSize(800, 500));
    EXPECT_LE(MeanChannelDifference(QImage(cut), reference.copy(350, 150, 300, 200)), 1.0);

    const QString out = dir.filePath(QStringLiteral("out"));
    run = RunProgram(
        {"--place", "attention", "--size", "header", "--format", "avif", "--out", out, phone, web});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(Entries(out), (QStringList{"phone.avif", "web.avif"}));
    for (const QString& name : Entries(out)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(AvifdecDecode(QDir(out).filePath(name), dir.path()).size(), QSize(1500, 500));
        EXPECT_EQ(LoadPictureFile(QDir(out).filePath(name)).colorSpace().iccProfile(),
                  name == QLatin1String("phone.avif") ? p3 : QByteArray());
    }
}

// Without options the files given go to the window as they are, all of them, so that
// several files get the window's one-file message as a drop of several does, and an
// "open with" of one file loads it.
TEST(CommandLineWindow, FilesGivenGoToTheWindowAsOneDrop)
{
    const std::vector<QStringList> cases = {
        {},
        {QStringLiteral("/tmp/a.jpg")},
        {QStringLiteral("a.jpg"), QStringLiteral("b.bmp")},
        {QStringLiteral("/tmp/写真 1.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.png")},
    };
    for (const QStringList& files : cases) {
        SCOPED_TRACE(files.join(QLatin1Char(' ')).toStdString());
        const TCommandLine request =
            ParseCommandLine(QStringList{QStringLiteral("bannercut")} + files);
        EXPECT_EQ(request.Mode, TCommandLine::TMode::Window);
        EXPECT_EQ(request.Pictures, files);
        EXPECT_TRUE(request.Error.isEmpty());
    }
}

// The one-banner JPEG cut that starts without Qt, and its hand-over to the program for
// everything else: the launcher and the program itself, given the same arguments, leave
// the same files and say the same.
TEST(QuickCut, SameFilesAndMessagesAsTheProgram)
{
    QTemporaryDir pictures;
    WritePictures(pictures.path());

    const std::vector<std::vector<const char*>> lines = {
        {"--cut", "7,5", "--size", "50x30", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
        {"{pics}/pic.jpg", "--out={dir}/b.JPEG", "--size=130X90", "--cut=0,0"},
        {"--cut", "-10,-3", "--size", "50x30", "--out", "{dir}/edge.jpeg", "{pics}/pic.jpg"},
        {"--cut", "500,500", "--size", "8x8", "--out", "{dir}/white.jpg", "{pics}/pic.jpg"},
        // The picture's colour profile goes with the banner.
        {"--cut", "7,5", "--size", "50x30", "--out", "{dir}/p3.jpg", "{pics}/p3.jpg"},
        {"--cut", "-10,-3", "--size", "50x30", "--out", "{dir}/p3-edge.jpg", "{pics}/p3.jpg"},
        {"--cut", "3,4", "--size", "Leaderboard", "--out", "{dir}/named.jpg", "{pics}/pic.jpg"},
        {"--cut", "0,0", "--size", "no-such-size", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
        // Failures: the program reads the line again and reports.
        {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/a.jpg", "{pics}/broken.jpg"},
        {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/a.jpg", "{pics}/none.jpg"},
        {"--cut", "0,0", "--size", "60x40", "--out", "{dir}/none/a.jpg", "{pics}/pic.jpg"},
        {"--cut", "2147483647,0", "--size", "2x2", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
        // Lines that are not the quick cut's.
        {"--cut", "1,1", "--cut", "2,2", "--size", "9x9", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
        {"--cut", "1,1", "--size", "9x9", "--out", "{dir}/a.png", "{pics}/pic.jpg"},
        {"--cut", "1,1", "--size", "9x9", "--out", "{dir}/a.jpg", "--", "{pics}/pic.jpg"},
        {"--cut", "1,1", "--size", "9x9", "--out", "{dir}/o.jpg", "{pics}/pic.jpg",
         "{pics}/broken.jpg"},
        {"--cut", "1,1", "--size", "9x9", "--out"},
        {"--cut", "7,5", "--from", "100x60", "--size", "50x30", "--out", "{dir}/from.jpg",
         "{pics}/pic.jpg"},
        {"--place", "centre", "--size", "50x30", "--out", "{dir}/centre.jpg", "{pics}/pic.jpg"},
        {"--version"},
        // Options given twice: refused alike.
        {"--cut", "1,1", "--size", "9x9", "--out", "{dir}/a.jpg", "--out={dir}/b.jpg",
         "{pics}/pic.jpg"},
        {"--cut", "1,1", "--size=9x9", "--size", "9x9", "--out", "{dir}/a.jpg", "{pics}/pic.jpg"},
        {"--version", "-v"},
    };
    for (const auto& line : lines) {
        QTemporaryDir quickDir, programDir;
        auto arguments = [&](const QTemporaryDir& out) {
            QStringList list;
            for (const char* part : line)
                list.append(QString::fromUtf8(part)
                                .replace(QStringLiteral("{dir}"), out.path())
                                .replace(QStringLiteral("{pics}"), pictures.path()));
            return list;
        };
        SCOPED_TRACE(arguments(quickDir).join(QLatin1Char(' ')).toStdString());
        TRun quick = RunProgram(arguments(quickDir));
        TRun program = RunProgram(arguments(programDir), {}, QStringLiteral(BANNERCUT_PROGRAM));
        quick.Err.replace(quickDir.path(), QStringLiteral("{dir}"));
        program.Err.replace(programDir.path(), QStringLiteral("{dir}"));
        EXPECT_EQ(quick.ExitCode, program.ExitCode);
        EXPECT_EQ(quick.Out, program.Out);
        EXPECT_EQ(quick.Err, program.Err);
        const QStringList written = Entries(quickDir.path());
        ASSERT_EQ(written, Entries(programDir.path()));
        for (const QString& name : written) {
            if (QFileInfo(programDir.filePath(name)).isDir()) {
                EXPECT_EQ(Entries(quickDir.filePath(name)), Entries(programDir.filePath(name)));
                continue;
            }
            QFile a(quickDir.filePath(name)), b(programDir.filePath(name));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
            if (name.startsWith(QLatin1String("p3"))) {
                EXPECT_EQ(QImage(a.fileName()).colorSpace().iccProfile(), DisplayP3Profile());
            }
        }
    }
}

// The launcher copied alone: the JPEG cut is its own work; anything else needs the
// program, and its absence is said.
TEST(QuickCut, CutsWithoutTheProgramAndSaysWhenItIsMissing)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(QStringLiteral("bannercut"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BANNERCUT_BINARY), launcher));
    WritePictures(dir.path());
    const QString jpeg = dir.filePath(QStringLiteral("pic.jpg"));

    const TRun cut = RunProgram(
        {"--cut", "3,4", "--size", "20x10", "--out", dir.filePath("o.jpg"), jpeg}, {}, launcher);
    EXPECT_EQ(cut.ExitCode, 0) << cut.Err.toStdString();
    QFile written(dir.filePath(QStringLiteral("o.jpg")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(),
              EncodeJpeg(CutBanner(DecodeJpegFile(jpeg), 3, 4, 20, 10).ToImage(), 100));

    for (const QStringList& line : {QStringList{"--version"},
                                    QStringList{"--cut", "0,0", "--size", "5x5", "--out",
                                                dir.filePath("x.jpg"), dir.filePath("none.jpg")},
                                    QStringList{"--cut", "0,0", "--size", "5x5", "--quality", "90",
                                                "--out", dir.filePath("x.jpg"), jpeg},
                                    QStringList{"--cut", "0,0", "--from", "10x10", "--size", "5x5",
                                                "--out", dir.filePath("x.jpg"), jpeg},
                                    QStringList{"--place", "centre", "--size", "5x5", "--out",
                                                dir.filePath("x.jpg"), jpeg}}) {
        const TRun run = RunProgram(line, {}, launcher);
        EXPECT_EQ(run.ExitCode, 127);
        EXPECT_TRUE(run.Err.contains(QStringLiteral("起動できません"))) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.jpg"))));
}

// The encoder's choices of the line reach every file, as one save with them writes it.
TEST(CommandLineEncoding, TheChoicesReachEveryFile)
{
    QTemporaryDir dir;
    WritePictures(dir.path());
    const QString jpeg = dir.filePath(QStringLiteral("pic.jpg"));
    const QImage picture = DecodeJpegFile(jpeg);
    // Caps that the first banner of each line meets at some quality between 30 and 100.
    const qint64 jpegCap =
        EncodeBanner(CutBanner(picture, 0, 0, 60, 40), {.JpegQuality = 70}).size();
    const qint64 webpCap = EncodeBanner(CutBanner(picture, 70, 50, 60, 40),
                                        {.Format = TBannerFormat::Webp, .WebpQuality = 50})
                               .size();
    const struct {
        QStringList Line;
        const char* File;
        QPoint Origin;
        TExportOptions Options;
    } cases[] = {
        {{"--grid", "2x2", "--size", "60x40", "--max-size", QString::number(jpegCap), "--out",
          dir.filePath("m"), jpeg},
         "m/pic_1.jpg",
         {0, 0},
         {.MaxFileBytes = jpegCap}},
        {{"--cut", "70,50", "--size", "60x40", "--max-size", QString::number(webpCap), "--out",
          dir.filePath("m.webp"), jpeg},
         "m.webp",
         {70, 50},
         {.Format = TBannerFormat::Webp, .MaxFileBytes = webpCap}},
        {{"--grid", "2x2", "--size", "60x40", "--quality", "55", "--progressive", "--optimize",
          "--chroma", "444", "--out", dir.filePath("g"), jpeg},
         "g/pic_1.jpg",
         {0, 0},
         {.JpegQuality = 55,
          .Progressive = true,
          .OptimizeCoding = true,
          .Chroma = TChroma::Full444}},
        {{"--grid", "2x2", "--size", "60x40", "--format", "webp", "--webp-lossless", "--out",
          dir.filePath("w"), jpeg},
         "w/pic_1.webp",
         {0, 0},
         {.Format = TBannerFormat::Webp, .WebpLossless = true}},
        {{"--cut", "70,50", "--size", "60x40", "--quality", "60", "--out", dir.filePath("c.webp"),
          jpeg},
         "c.webp",
         {70, 50},
         {.Format = TBannerFormat::Webp, .WebpQuality = 60}},
        {{"--cut", "70,50", "--size", "60x40", "--quality", "30", "--out", dir.filePath("c.jpg"),
          jpeg},
         "c.jpg",
         {70, 50},
         {.JpegQuality = 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const TRun run = RunProgram(c.Line);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        QFile written(dir.filePath(QString::fromUtf8(c.File)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(),
                  EncodeBanner(CutBanner(picture, c.Origin.x(), c.Origin.y(), 60, 40), c.Options));
    }
    const TRun help = RunProgram({"--help"});
    for (const char* option :
         {"--format <jpg|png|webp|avif|bmp>", "--quality <N>", "--progressive", "--optimize",
          "--chroma <444|420>", "--webp-lossless", "--srgb", "--max-size <BYTES>"})
        EXPECT_TRUE(help.Out.contains(QString::fromUtf8(option))) << option;
}

// A cap that a file cannot meet writes nothing, and says so with both sizes: a PNG grid
// (every banner is checked before the first file), a JPEG cut even at quality 30, and of
// several pictures the one that does not fit, while the others are written.
TEST(CommandLineEncoding, ACapThatCannotBeMetWritesNothing)
{
    QTemporaryDir dir;
    WritePictures(dir.path());
    const QString jpeg = dir.filePath(QStringLiteral("pic.jpg"));
    const QString flat = dir.filePath(QStringLiteral("flat.jpg"));
    QImage white(130, 90, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(flat, "JPEG"));
    // The flat banner fits at quality 100 what the detailed one cannot meet at 30.
    const qint64 flatCap =
        EncodeBanner(CutBanner(DecodeJpegFile(flat), 0, 0, 60, 40), TExportOptions{}).size();
    ASSERT_GT(
        EncodeBanner(CutBanner(DecodeJpegFile(jpeg), 0, 0, 60, 40), {.JpegQuality = 30}).size(),
        flatCap);
    const struct {
        QStringList Line;
        int ExitCode;
        QString Message;
        QStringList Written; // in the folder "out"
    } cases[] = {
        {{"--grid", "2x2", "--size", "60x40", "--format", "png", "--max-size", "100", "--out",
          dir.filePath("out"), jpeg},
         1,
         "バイトになり、上限の 100 バイトに収まりません。この形式は品質で小さくできません",
         {}},
        {{"--cut", "0,0", "--size", "60x40", "--format", "bmp", "--max-size", "7253", "--out",
          dir.filePath("out"), jpeg, flat},
         1,
         "BMP のファイルが 7254 バイトになり、上限の 7253 バイトに収まりません。",
         {}},
        {{"--cut", "0,0", "--size", "60x40", "--max-size", QString::number(flatCap), "--out",
          dir.filePath("out/a.jpg"), jpeg},
         1,
         "品質を 30 まで下げてもファイルが ",
         {}},
        {{"--cut", "0,0", "--size", "60x40", "--max-size", QString::number(flatCap), "--out",
          dir.filePath("out"), jpeg, flat},
         3,
         "品質を 30 まで下げてもファイルが ",
         {"flat.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.join(' ').toStdString());
        QDir(dir.filePath("out")).removeRecursively();
        const TRun run = RunProgram(c.Line);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden), c.Written);
    }
}

// A missing output folder is made, parents and all, as "mkdir -p" does.
TEST(CommandLineFiles, MakesAMissingOutputFolder)
{
    QTemporaryDir dir;
    WritePictures(dir.path());
    const QString out = dir.filePath(QStringLiteral("new/deeper"));
    const TRun run = RunProgram({"--grid", "2x2", "--size", "60x40", "--out", out,
                                 dir.filePath(QStringLiteral("pic.jpg"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(Entries(out), (QStringList{"pic_1.jpg", "pic_2.jpg", "pic_3.jpg", "pic_4.jpg"}));
}

// A small disk of its own (a 2 MB tmpfs), for root where mounting is allowed.
class SmallDisk {
public:
    SmallDisk()
    {
        if (geteuid() == 0 &&
            QProcess::execute(QStringLiteral("mount"),
                              {"-t", "tmpfs", "-o", "size=2m", "tmpfs", FDir.path()}) == 0)
            FMounted = true;
    }
    ~SmallDisk()
    {
        if (FMounted)
            QProcess::execute(QStringLiteral("umount"), {FDir.path()});
    }
    bool Mounted() const { return FMounted; }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

// A grid larger than the disk is refused before anything is written, saying what it
// needs and what is free; one that fits is written.
TEST(CommandLineFiles, RefusesAGridLargerThanTheDisk)
{
    const SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("big.bmp"));
    ASSERT_TRUE(CoordinatePicture(2000, 1500).save(picture, "BMP"));
    const QString out = QDir(disk.Path()).filePath(QStringLiteral("out"));

    const TRun refused =
        RunProgram({"--grid", "999x999", "--size", "100x100", "--out", out, picture});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("保存先の空き容量が足りません。必要: 約 ")))
        << refused.Err.toStdString();
    EXPECT_TRUE(refused.Err.contains(QStringLiteral(" GB、空き: 2.0 MB")))
        << refused.Err.toStdString();
    EXPECT_TRUE(Entries(disk.Path()).isEmpty()) << "not even the folder is made";

    const TRun fits = RunProgram({"--grid", "3x2", "--size", "100x100", "--out", out, picture});
    EXPECT_EQ(fits.ExitCode, 0) << fits.Err.toStdString();
    EXPECT_EQ(Entries(out).size(), 6);
}

// An existing file of a target's name is replaced whole.
TEST(CommandLineFiles, ReplacesExistingFiles)
{
    QTemporaryDir dir;
    const QImage picture = CoordinatePicture(64, 48);
    const QString source = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(picture.save(source, "BMP"));
    QDir().mkdir(dir.filePath(QStringLiteral("out")));
    const QString old = dir.filePath(QStringLiteral("out/p_1.png"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old contents, longer than nothing");
    file.close();

    const TRun run = RunProgram({"--grid", "2x2", "--size", "32x24", "--format", "png", "--out",
                                 dir.filePath(QStringLiteral("out")), source});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(QImage(old).convertToFormat(QImage::Format_RGB32),
              CutBanner(picture, 0, 0, 32, 24).ToImage());
    EXPECT_EQ(Entries(dir.filePath(QStringLiteral("out"))).size(), 4);
}

// A folder the user may not write to: the failure names the file and the reason (and,
// for a grid, how many were written), and leaves nothing behind; the quick cut fails to
// write too and leaves the report to the program. Run as an ordinary user, since root
// may write anywhere.
TEST(CommandLineFiles, ReadOnlyFolderAsAnOrdinaryUser)
{
    QTemporaryDir dir;
    // The other user must reach the pictures, the folder and the programs.
    const auto readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), readable));
    const QString bitmap = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(CoordinatePicture(64, 48).save(bitmap, "BMP"));
    const QString jpeg = dir.filePath(QStringLiteral("p.jpg"));
    ASSERT_TRUE(CoordinatePicture(64, 48).save(jpeg, "JPG"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(out));
    ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther));
    QStringList prefix;
    QString launcher = QStringLiteral(BANNERCUT_BINARY);
    if (geteuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "setpriv is missing";
        prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                  QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
        // The build folder may lie where the other user cannot go: a copy of the launcher
        // and the program, placed as the build places them, in the shared folder.
        const QFileInfo built(launcher);
        const QString relative = built.dir().relativeFilePath(QStringLiteral(BANNERCUT_PROGRAM));
        launcher = dir.filePath(QStringLiteral("app/bannercut"));
        const QString program = QDir::cleanPath(dir.filePath(QStringLiteral("app/") + relative));
        for (const auto& [from, to] : {std::pair{built.filePath(), launcher},
                                       std::pair{QStringLiteral(BANNERCUT_PROGRAM), program}}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
            ASSERT_TRUE(QFile::copy(from, to));
        }
        for (QString folder = QFileInfo(program).path(); folder.startsWith(dir.path() + u'/');
             folder = QFileInfo(folder).path())
            ASSERT_TRUE(QFile::setPermissions(folder, readable));
        ASSERT_TRUE(QFile::setPermissions(QFileInfo(launcher).path(), readable));
    }

    const TRun grid =
        RunProgram({"--grid", "2x2", "--size", "32x24", "--out", out, bitmap}, prefix, launcher);
    // A JPEG's grid streams (decoded while its banners are written) and fails alike.
    const TRun streamed =
        RunProgram({"--grid", "2x2", "--size", "32x24", "--out", out, jpeg}, prefix, launcher);
    const TRun cut = RunProgram(
        {"--cut", "1,1", "--size", "32x24", "--out", out + QStringLiteral("/a.jpg"), jpeg}, prefix,
        launcher);
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(grid.ExitCode, 1);
    EXPECT_TRUE(grid.Err.contains(QStringLiteral("p_"))) << grid.Err.toStdString();
    EXPECT_TRUE(grid.Err.contains(QStringLiteral("0 個"))) << grid.Err.toStdString();
    EXPECT_EQ(streamed.ExitCode, grid.ExitCode);
    // The same message, naming whichever file a worker tried first.
    const QRegularExpression fileNumber(QStringLiteral("p_[0-9]+"));
    EXPECT_EQ(QString(streamed.Err).replace(fileNumber, QStringLiteral("p_N")),
              QString(grid.Err).replace(fileNumber, QStringLiteral("p_N")));
    EXPECT_EQ(cut.ExitCode, 1);
    EXPECT_TRUE(cut.Err.contains(QStringLiteral("a.jpg"))) << cut.Err.toStdString();
    EXPECT_TRUE(Entries(out).isEmpty());
}

} // namespace

namespace {

// A FIFO given as the picture, with a writer waiting to fill it, is refused at once by
// the launcher and by the program, whatever the banner's format: nothing waits on it.
TEST(CommandLineFiles, RefusesAFifoAsThePictureAtOnce)
{
    QTemporaryDir dir;
    WritePictures(dir.path());
    const QString fifo = dir.filePath(QStringLiteral("p.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess writer;
    writer.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec cat \"$1\" > \"$2\""),
                  QStringLiteral("sh"), dir.filePath(QStringLiteral("pic.jpg")), fifo});
    ASSERT_TRUE(writer.waitForStarted());
    for (const char* out : {"o.jpg", "o.bmp"}) {
        SCOPED_TRACE(out);
        const QString target = dir.filePath(QString::fromLatin1(out));
        const TRun run = RunProgram({"--cut", "0,0", "--size", "20x20", "--out", target, fifo});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(
            run.Err.contains(QStringLiteral("ファイル \"") + fifo +
                             QStringLiteral("\" を開けません。通常のファイルではありません")))
            << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
    writer.kill();
    writer.waitForFinished();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photo with an orientation tag is cut upright, as the window shows it: the launcher
// hands it to the program, whose cut and grid write what the window saves. With the
// window's setting off in the settings file, the command line keeps the stored pixels too.
TEST(QuickCut, TurnedPhotosAreCutAsTheWindowShowsThem)
{
    QTemporaryDir dir;
    // A copy of the program beside a settings file that has the setting off.
    const QString storedProgram = dir.filePath(QStringLiteral("bannercut"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BANNERCUT_PROGRAM), storedProgram));
    QFile settings(dir.filePath(QStringLiteral("bannercut.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("FollowOrientation=False\r\n\t#_KWDivKeyValues_#\t\t#_KWDivMultiLine_#\t"
                   "\t#_KWDivComponent_#\t\r\n");
    settings.close();

    const QImage stored = CoordinatePicture(64, 48);
    const QByteArray jpeg = EncodeJpeg(stored, 90);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && stored.save(&buffer, "PNG"));
    const struct {
        const char* name;
        int orientation;
        QByteArray bytes;
    } photos[] = {
        {"half.jpg", 3, WithApp1(jpeg, ExifPayload(3))},
        {"quarter.jpg", 6, WithApp1(jpeg, ExifPayload(6, true))},
        {"transposed.jpg", 5, WithApp1(jpeg, ExifPayload(5))},
        {"anticlockwise.jpg", 8, WithApp1(jpeg, ExifPayload(8, true))},
        // Qt's readers leave a PNG's eXIf chunk and a WebP's EXIF chunk unread.
        {"quarter.png", 6, WithPngExif(png, TiffOfPayload(ExifPayload(6)), false)},
        {"anticlockwise.webp", 8,
         WithWebpExif(EncodeWebp(stored, {.Lossless = true}), stored.width(), stored.height(),
                      TiffOfPayload(ExifPayload(8, true)))},
    };
    const QRect cuts[] = {{5, 7, 30, 20}, {30, 50, 30, 20}};
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo.name);
        const QString path = dir.filePath(QString::fromLatin1(photo.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo.bytes);
        file.close();
        const bool swaps = photo.orientation >= 5;
        EXPECT_EQ(LoadPictureFile(path).size(), swaps ? stored.size().transposed() : stored.size());
        for (const TOrientationRule rule :
             {TOrientationRule::Upright, TOrientationRule::AsStored}) {
            const QImage shown = LoadPictureFile(path, rule);
            for (const QRect& cut : cuts) {
                SCOPED_TRACE(testing::Message()
                             << "rule " << int(rule) << " cut " << cut.x() << "," << cut.y());
                const QString out = dir.filePath(QStringLiteral("cut.jpg"));
                QFile::remove(out);
                const QStringList arguments{
                    "--cut",  QStringLiteral("%1,%2").arg(cut.x()).arg(cut.y()),
                    "--size", QStringLiteral("%1x%2").arg(cut.width()).arg(cut.height()),
                    "--out",  out,
                    path};
                const TRun run = rule == TOrientationRule::Upright
                                     ? RunProgram(arguments)
                                     : RunProgram(arguments, {}, storedProgram);
                EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
                EXPECT_EQ(
                    Contents(out),
                    EncodeJpeg(
                        CutBanner(shown, cut.x(), cut.y(), cut.width(), cut.height()).ToImage(),
                        100));
            }
        }
        const QString grid = dir.filePath(QStringLiteral("grid"));
        const TRun run = RunProgram({"--grid", "2x2", "--size", "20x20", "--out", grid, path});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QString last = QFileInfo(path).completeBaseName() + QStringLiteral("_4.jpg");
        const QImage upright = LoadPictureFile(path);
        QPoint lastOrigin;
        PlanGrid(upright.size(), QSize(20, 20), 2, 2).ForEachOrigin([&](QPoint origin) {
            lastOrigin = origin;
        });
        EXPECT_EQ(
            Contents(QDir(grid).filePath(last)),
            EncodeJpeg(CutBanner(upright, lastOrigin.x(), lastOrigin.y(), 20, 20).ToImage(), 100));
    }
}

// One picture gets one answer: the launcher's quick cut, the program's grid and the
// loader the window uses take the same files, with the same pixels, and refuse the same
// files with the same message.
TEST(QuickCut, TheLauncherTheGridAndTheWindowAgreeOnAPicture)
{
    QTemporaryDir dir;
    const QByteArray jpeg = EncodeJpeg(CoordinatePicture(64, 48), 90);
    QByteArray extraByte = jpeg; // libjpeg skips it with a warning
    extraByte.insert(jpeg.indexOf("\xFF\xDB"), '\x00');
    QByteArray fillBytes = jpeg; // a marker may follow any number of 0xFF
    fillBytes.insert(jpeg.indexOf("\xFF\xC0"), "\xFF\xFF");
    struct TPictureCase {
        const char* Name;
        QByteArray Bytes;
        bool Loads;
    };
    const TPictureCase cases[] = {
        {"extra-byte.jpg", extraByte, true},
        {"fill-bytes.jpg", fillBytes, true},
        {"extra-byte-cut.jpg", extraByte.left(extraByte.size() / 2), false},
    };
    for (const TPictureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.Bytes), c.Bytes.size());
        file.close();
        const QString cutPath = dir.filePath(QStringLiteral("cut.jpg"));
        const QString gridFolder = dir.filePath(QStringLiteral("grid"));
        QFile::remove(cutPath);
        QDir(gridFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(gridFolder));

        const TRun cut = RunProgram({"--cut", "0,0", "--size", "64x48", "--out", cutPath, path});
        const TRun grid =
            RunProgram({"--grid", "2x2", "--size", "64x48", "--out", gridFolder, path});
        QImage loaded;
        std::string refusal;
        try {
            loaded = LoadPictureFile(path);
        } catch (const EImagingError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal.empty(), c.Loads) << refusal;
        if (c.Loads) {
            EXPECT_EQ(cut.ExitCode, 0) << cut.Err.toStdString();
            EXPECT_EQ(grid.ExitCode, 0) << grid.Err.toStdString();
            const QByteArray expected = EncodeJpeg(CutBanner(loaded, 0, 0, 64, 48).ToImage(), 100);
            for (const QString& written :
                 {cutPath,
                  QDir(gridFolder)
                      .filePath(QFileInfo(path).completeBaseName() + QStringLiteral("_1.jpg"))}) {
                QFile banner(written);
                ASSERT_TRUE(banner.open(QIODevice::ReadOnly)) << written.toStdString();
                EXPECT_EQ(banner.readAll(), expected) << written.toStdString();
            }
        } else {
            EXPECT_EQ(cut.ExitCode, 1);
            EXPECT_EQ(grid.ExitCode, 1);
            // The program puts the file name before the loader's text on one line.
            const QString text = QString::fromStdString(refusal.substr(refusal.find("\r\n") + 2));
            EXPECT_TRUE(cut.Err.contains(text)) << cut.Err.toStdString();
            EXPECT_EQ(cut.Err, grid.Err);
            EXPECT_FALSE(QFile::exists(cutPath));
        }
    }
}

// --size by name. The launcher cuts a built-in size itself, byte for byte as the same
// WxH; a name saved in the window is looked up by the program in its settings file (here
// beside a copy of the program), which is read and left as it was. A settings file that
// is a FIFO is not waited for.
TEST(CommandLineSizeNames, BuiltInKeysCutAsWxhAndSavedNamesComeFromTheSettings)
{
    QTemporaryDir dir;
    WritePictures(dir.path());
    const QString jpeg = dir.filePath(QStringLiteral("pic.jpg"));
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const auto& [key, wxh] :
         {std::pair{"medium-rectangle", "300x250"}, std::pair{"LEADERBOARD", "728x90"}}) {
        const QString named = dir.filePath(QStringLiteral("named.jpg"));
        const QString sized = dir.filePath(QStringLiteral("sized.jpg"));
        EXPECT_EQ(RunProgram({"--cut", "3,4", "--size", key, "--out", named, jpeg}).ExitCode, 0);
        EXPECT_EQ(RunProgram({"--cut", "3,4", "--size", wxh, "--out", sized, jpeg}).ExitCode, 0);
        EXPECT_FALSE(bytes(named).isEmpty());
        EXPECT_EQ(bytes(named), bytes(sized)) << key;
    }

    const QString program = dir.filePath(QStringLiteral("bin/bannercut"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BANNERCUT_PROGRAM), program));
    const QString settings = dir.filePath(QStringLiteral("bin/bannercut.ini"));
    {
        TKWIniFile file(QFile::encodeName(settings).toStdString());
        const std::vector<TSizePreset> saved = {{"ロゴ [横長]", {40, 30}}, {"a=b;c", {20, 10}}};
        WriteSavedSizes(file, saved);
        ASSERT_TRUE(file.SaveToFile());
    }
    const QByteArray written = bytes(settings);
    const QString out = dir.filePath(QStringLiteral("out"));
    const TRun cut = RunProgram(
        {"--cut", "0,0", "--size", "ロゴ [横長]", "--out", out + QStringLiteral(".png"), jpeg}, {},
        program);
    EXPECT_EQ(cut.ExitCode, 0) << cut.Err.toStdString();
    EXPECT_EQ(QImage(out + QStringLiteral(".png")).size(), QSize(40, 30));
    const TRun grid =
        RunProgram({"--grid", "2x2", "--size=a=b;c", "--out", out, jpeg}, {}, program);
    EXPECT_EQ(grid.ExitCode, 0) << grid.Err.toStdString();
    EXPECT_EQ(QImage(QDir(out).filePath(QStringLiteral("pic_4.jpg"))).size(), QSize(20, 10));
    const TRun unknown =
        RunProgram({"--cut", "0,0", "--size", "ロゴ", "--out", out + QStringLiteral(".jpg"), jpeg},
                   {}, program);
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("使える名前: header, profile-banner")))
        << unknown.Err.toStdString();
    EXPECT_EQ(bytes(settings), written);

    ASSERT_TRUE(QFile::remove(settings));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    const TRun fifo = RunProgram(
        {"--cut", "0,0", "--size", "ロゴ [横長]", "--out", out + QStringLiteral(".bmp"), jpeg}, {},
        program);
    EXPECT_EQ(fifo.ExitCode, 2) << fifo.Err.toStdString();
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".bmp")));
}

} // namespace

// --help in each language, as users start the program (its path shown as "bannercut"):
// the Japanese text is the program's classic one, byte for byte.
TEST(CommandLineHelp, FollowsTheLanguageOfTheDesktop)
{
    const struct {
        const char* Locale;
        const char* Golden;
    } cases[] = {
        {"ja_JP.UTF-8", "help-ja.txt"},
        {"C", "help-ja.txt"},
        {"en_US.UTF-8", "help-en.txt"},
        {"de_DE.UTF-8", "help-en.txt"},
    };
    for (const auto& c : cases) {
        const TRun run =
            RunProgram({QStringLiteral("--help")}, {}, QStringLiteral(BANNERCUT_BINARY),
                       QString::fromLatin1(c.Locale));
        QString shown = run.Out;
        shown.replace(QStringLiteral(BANNERCUT_BINARY), QStringLiteral("bannercut"));
        const QByteArray golden = GoldenFileBytes(QStringLiteral(HELP_DATA "/") + c.Golden);
        ASSERT_FALSE(golden.isEmpty()) << c.Golden;
        EXPECT_EQ(run.ExitCode, 0) << c.Locale;
        EXPECT_EQ(shown.toUtf8().toStdString(), golden.toStdString()) << c.Locale;
    }
}

// In an English run every message is English, the C library's reasons and Qt's refusals
// included: no Japanese word around them.
TEST(CommandLineMessages, EnglishThroughout)
{
    QTemporaryDir pictures;
    WritePictures(pictures.path());
    const QString pic = pictures.filePath(QStringLiteral("pic.jpg"));
    const QString out = pictures.filePath(QStringLiteral("out"));
    const QStringList lines[] = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("--grid"), QStringLiteral("0x1"), QStringLiteral("--size"),
         QStringLiteral("60x40"), QStringLiteral("--out"), out, pic},
        {QStringLiteral("--grid"), QStringLiteral("2x2"), QStringLiteral("--size"),
         QStringLiteral("200x40"), QStringLiteral("--out"), out, pic},
        {QStringLiteral("--cut"), QStringLiteral("0,0"), QStringLiteral("--size"),
         QStringLiteral("60x40"), QStringLiteral("--out"), out + QStringLiteral(".jpg"),
         pictures.filePath(QStringLiteral("none.jpg"))},
        {QStringLiteral("--cut"), QStringLiteral("0,0"), QStringLiteral("--size"),
         QStringLiteral("60x40"), QStringLiteral("--out"), out + QStringLiteral(".png"),
         pictures.filePath(QStringLiteral("broken.jpg"))},
        {pic, pic, QStringLiteral("--cut"), QStringLiteral("0,0"), QStringLiteral("--size"),
         QStringLiteral("60x40"), QStringLiteral("--out"), out + QStringLiteral(".jpg")},
    };
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3001}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff01}-\\x{ffef}]"));
    for (const QStringList& line : lines) {
        const TRun run =
            RunProgram(line, {}, QStringLiteral(BANNERCUT_BINARY), QStringLiteral("de_DE.UTF-8"));
        EXPECT_NE(run.ExitCode, 0) << line.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.Err.isEmpty()) << line.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(run.Err.contains(japanese)) << run.Err.toStdString();
    }
}
namespace {

// Several pictures at once: each picture's files are named after it, a picture that
// cannot be read is named with the reason while the others are written whole, and the
// exit status tells a partial run from a failed one.
class CommandLinePictures : public testing::Test {
protected:
    void SetUp() override { WritePictures(FPictures.path()); }

    QString Picture(const char* name) const { return FPictures.filePath(QString::fromUtf8(name)); }
    QString OutPath(const char* name = "") const
    {
        return QDir(FOut.path()).filePath(QString::fromUtf8(name));
    }
    // The bytes a banner of the picture must have: JPEG at quality 100 of its pixels;
    // bitmaps and PNGs compared as pixels.
    static void ExpectBanner(const QString& path, const QImage& picture, QPoint origin, QSize size)
    {
        const QImage banner =
            CutBanner(picture, origin.x(), origin.y(), size.width(), size.height()).ToImage();
        if (path.endsWith(QLatin1String(".jpg"))) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(file.readAll(), EncodeJpeg(banner, 100)) << path.toStdString();
        } else {
            EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), banner)
                << path.toStdString();
        }
    }

    QTemporaryDir FPictures, FOut;
};

TEST_F(CommandLinePictures, ABrokenPictureIsNamedAndTheOthersAreWrittenWhole)
{
    const QImage jpeg = DecodeJpegFile(Picture("pic.jpg"));
    const QImage bitmap = LoadBmpFile(Picture("shot.bmp"));
    const QString broken = Picture("broken.jpg");

    const TRun grid = RunProgram({"--grid", "2x2", "--size", "60x40", "--out", OutPath(),
                                  Picture("pic.jpg"), broken, Picture("shot.bmp")});
    EXPECT_EQ(grid.ExitCode, 3) << grid.Err.toStdString();
    EXPECT_TRUE(grid.Err.contains(QStringLiteral("bannercut: ") + broken + QStringLiteral(": ")))
        << grid.Err.toStdString();
    // The one failure, then the summary.
    EXPECT_EQ(grid.Err.count(QLatin1Char('\n')), 2) << grid.Err.toStdString();
    EXPECT_TRUE(
        grid.Err.endsWith(QStringLiteral("bannercut: 処理した画像: 2 / 3、保存したファイル: 8 (") +
                          OutPath() + QStringLiteral(")、失敗: 1\n")))
        << grid.Err.toStdString();
    EXPECT_FALSE(grid.Err.contains(QLatin1Char('\r'))) << "no progress line off a terminal";
    EXPECT_EQ(Entries(OutPath()),
              (QStringList{"pic_1.jpg", "pic_2.jpg", "pic_3.jpg", "pic_4.jpg", "shot_1.jpg",
                           "shot_2.jpg", "shot_3.jpg", "shot_4.jpg"}));
    const QPoint origins[] = {{0, 0}, {69, 0}, {0, 49}, {69, 49}};
    for (int i = 0; i < 4; ++i) {
        const QString number = QString::number(i + 1);
        ExpectBanner(OutPath("pic_") + number + QStringLiteral(".jpg"), jpeg, origins[i], {60, 40});
        ExpectBanner(OutPath("shot_") + number + QStringLiteral(".jpg"), bitmap, origins[i],
                     {60, 40});
    }

    // A cut of several: one file per picture in the folder, in the format asked for.
    const QString cuts = OutPath("cuts");
    const TRun cut = RunProgram({"--cut", "-5,7", "--size", "50x30", "--format", "png", "--out",
                                 cuts, broken, Picture("pic.jpg"), Picture("shot.bmp")});
    EXPECT_EQ(cut.ExitCode, 3) << cut.Err.toStdString();
    EXPECT_TRUE(cut.Err.contains(broken)) << cut.Err.toStdString();
    EXPECT_EQ(Entries(cuts), (QStringList{"pic.png", "shot.png"}));
    ExpectBanner(QDir(cuts).filePath(QStringLiteral("pic.png")), jpeg, {-5, 7}, {50, 30});
    ExpectBanner(QDir(cuts).filePath(QStringLiteral("shot.png")), bitmap, {-5, 7}, {50, 30});

    // Every picture failing is a failure, with each one named.
    const QString none = Picture("none.jpg");
    const TRun failed =
        RunProgram({"--cut", "0,0", "--size", "5x5", "--out", OutPath("failed"), broken, none});
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_TRUE(failed.Err.contains(broken) && failed.Err.contains(none))
        << failed.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(OutPath("failed")));
}

// Pictures are named as they were typed, relative ones too, not by their absolute path.
TEST_F(CommandLinePictures, PicturesAreNamedAsTyped)
{
    const QString script = QStringLiteral("cd \"$0\" && exec \"$@\"");
    const TRun run = RunProgram({"--cut", "0,0", "--size", "9x9", "--out", OutPath(), "pic.jpg",
                                 "./broken.jpg", "none.jpg"},
                                {"sh", "-c", script, FPictures.path()});
    EXPECT_EQ(run.ExitCode, 3) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("bannercut: ./broken.jpg: ")))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QStringLiteral("\"none.jpg\""))) << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(FPictures.path())) << run.Err.toStdString();
    EXPECT_EQ(Entries(OutPath()), QStringList{"pic.jpg"});
}

// Two pictures whose files would share names, or a file that would replace one of the
// pictures, are refused before anything is read or written.
TEST_F(CommandLinePictures, RefusesFilesOfTheSameNameBeforeWriting)
{
    for (const char* folder : {"a", "b"}) {
        ASSERT_TRUE(QDir(FPictures.path()).mkdir(QString::fromLatin1(folder)));
        ASSERT_TRUE(QFile::copy(Picture("pic.jpg"), Picture(folder) + QStringLiteral("/x.jpg")));
    }
    ASSERT_TRUE(QFile::copy(Picture("pic.jpg"), Picture("x.png")));
    const QString ax = Picture("a/x.jpg"), bx = Picture("b/x.jpg");
    const QString inOut = Picture("a/pic_2.jpg");
    ASSERT_TRUE(QFile::copy(Picture("pic.jpg"), inOut));
    const QByteArray before = [&] {
        QFile file(inOut);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    struct TClash {
        QStringList Arguments;
        QString Says;
    };
    const QString sameName = QStringLiteral("\" と \"");
    const QString replaced = QStringLiteral("\" が切り取ったバナーで置き換えられてしまいます");
    const TClash clashes[] = {
        {{"--grid", "2x2", "--size", "9x9", "--out", OutPath("o"), ax, bx}, ax + sameName + bx},
        {{"--cut", "0,0", "--size", "9x9", "--out", OutPath("o"), Picture("x.png"), ax},
         Picture("x.png") + sameName + ax},
        // The same file twice is told as such, however it is written.
        {{"--cut", "0,0", "--size", "9x9", "--out", OutPath("o"), ax, ax},
         ax + sameName + ax + QStringLiteral("\" は同じファイルです")},
        {{"--grid", "2x2", "--size", "9x9", "--out", OutPath("o"), ax, Picture("b/../a/x.jpg")},
         ax + sameName + Picture("b/../a/x.jpg") + QStringLiteral("\" は同じファイルです")},
        // pic.jpg's second banner would take the name of a picture being read.
        {{"--grid", "2x2", "--size", "9x9", "--out", Picture("a"), Picture("pic.jpg"), inOut},
         inOut + replaced},
        {{"--cut", "0,0", "--size", "9x9", "--out", Picture("a"), ax, Picture("shot.bmp")},
         ax + replaced},
    };
    for (const TClash& clash : clashes) {
        SCOPED_TRACE(clash.Arguments.join(QLatin1Char(' ')).toStdString());
        const TRun run = RunProgram(clash.Arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Err.contains(clash.Says)) << run.Err.toStdString();
        EXPECT_TRUE(Entries(OutPath()).isEmpty());
        EXPECT_EQ(Entries(Picture("a")), (QStringList{"pic_2.jpg", "x.jpg"}));
    }
    QFile file(inOut);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // Numbers past the grid's count, or written otherwise, are no clash.
    for (const char* name : {"a/pic_5.jpg", "a/pic_02.jpg"})
        ASSERT_TRUE(QFile::copy(Picture("pic.jpg"), Picture(name)));
    const TRun run =
        RunProgram({"--grid", "2x2", "--size", "9x9", "--out", Picture("a"), Picture("pic.jpg"),
                    Picture("a/pic_5.jpg"), Picture("a/pic_02.jpg")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(Entries(Picture("a")).size(), 2 + 4 * 3 + 1);
}

// On a terminal the pictures done are counted on one line rewritten in place, which ends
// with a line break; messages take the line's place.
TEST_F(CommandLinePictures, CountsPicturesOnATerminal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script (util-linux) is missing";
    QStringList line{QStringLiteral(BANNERCUT_BINARY),
                     "--cut",
                     "0,0",
                     "--size",
                     "9x9",
                     "--out",
                     OutPath(),
                     Picture("pic.jpg"),
                     Picture("broken.jpg"),
                     Picture("shot.bmp")};
    for (QString& argument : line)
        argument = QLatin1Char('\'') + argument + QLatin1Char('\'');
    // Standard output goes elsewhere, so the terminal shows standard error alone.
    const TRun run = RunProgram(
        {"-qec", line.join(QLatin1Char(' ')) + QStringLiteral(" >/dev/null"), "/dev/null"}, {},
        QStringLiteral("script"));
    EXPECT_EQ(run.ExitCode, 3) << run.Out.toStdString();
    QString shown = run.Out;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\r0 / 3"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\r3 / 3\nbannercut: 処理した画像: 2 / 3")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\r     \rbannercut: ") + Picture("broken.jpg")))
        << shown.toStdString();
    EXPECT_EQ(Entries(OutPath()), (QStringList{"pic.jpg", "shot.jpg"}));
}

// The command line built from its own library alone, without a line of window code,
// does what the program does: the same files, messages and exit status.
TEST(CommandLineWithoutWindows, RunsAsTheProgram)
{
    QTemporaryDir pictures;
    WritePictures(pictures.path());
    const QString out = pictures.filePath(QStringLiteral("out"));
    const std::vector<std::vector<const char*>> lines = {
        {"--grid", "2x2", "--size", "60x40", "--out", "{out}", "{pics}/pic.jpg"},
        {"--cut", "10,5", "--from", "80x60", "--size", "40x30", "--out", "{out}/b.png",
         "{pics}/shot.bmp"},
        {"--place", "centre", "--size", "50x20", "--format", "webp", "--out", "{out}",
         "{pics}/pic.jpg", "{pics}/broken.jpg"},
        {"--cut", "0,0", "--size", "0x5", "--out", "{out}/c.jpg", "{pics}/pic.jpg"},
        {"--help"},
    };
    struct TResult {
        TRun Run;
        std::map<QString, QByteArray> Files;
    };
    const auto runWith = [&](const QString& program, const std::vector<const char*>& line) {
        QDir(out).removeRecursively();
        QStringList arguments;
        for (const char* part : line)
            arguments << QString::fromUtf8(part)
                             .replace(QStringLiteral("{out}"), out)
                             .replace(QStringLiteral("{pics}"), pictures.path());
        TResult result{RunProgram(arguments, {}, program), {}};
        // The help names the program as started.
        result.Run.Out.replace(program, QStringLiteral("bannercut"));
        for (const QString& name : Entries(out)) {
            QFile file(QDir(out).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            result.Files[name] = file.readAll();
        }
        return result;
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.front());
        const TResult program = runWith(QStringLiteral(BANNERCUT_PROGRAM), line);
        const TResult alone = runWith(QStringLiteral(BANNERCUT_CLI_ONLY), line);
        EXPECT_EQ(alone.Run.ExitCode, program.Run.ExitCode);
        EXPECT_EQ(alone.Run.Out, program.Run.Out);
        EXPECT_EQ(alone.Run.Err, program.Run.Err);
        EXPECT_EQ(alone.Files, program.Files);
    }
}

} // namespace
