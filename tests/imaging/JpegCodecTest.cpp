#include "i18n/Language.h"
#include "tests/imaging/ImagingFixtures.h"

#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureFile.h"

#include <QFile>
#include <cerrno>

#include <chrono>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {

class JpegCodecTest : public ::testing::Test {
protected:
    FixtureFolder folder;

    // The message of the error DecodeJpegFile raises, or "" when it raises none.
    std::string DecodeFailure(const QString& path)
    {
        try {
            DecodeJpegFile(path);
        } catch (const EImagingError& e) {
            return e.what();
        }
        return {};
    }
};

// Four flat quarters, so that a swapped channel or an inverted ink shows.
QImage Quarters(int width, int height, QRgb a, QRgb b, QRgb c, QRgb d)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           y < height / 2 ? (x < width / 2 ? a : b) : (x < width / 2 ? c : d));
    return image;
}

TEST_F(JpegCodecTest, RoundTripsAtQuality100)
{
    const QImage original = GradientImage(61, 37); // not a multiple of the 16-pixel MCU
    const QString path = folder.Write("round.jpg", EncodeJpeg(original));
    const QImage decoded = DecodeJpegFile(path);
    ASSERT_EQ(decoded.size(), original.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_LE(MaxChannelDifference(decoded, original), 6);
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            ASSERT_EQ(qAlpha(decoded.pixel(x, y)), 255);
}

TEST_F(JpegCodecTest, ALargePictureOutlivesItsDecoderAndDetachesOnWrite)
{
    // Over 8 MB of pixels: the decoder gives such pictures memory of their own.
    const QImage original = GradientImage(1700, 1300);
    QImage decoded = DecodeJpegFile(folder.Write("large.jpg", EncodeJpeg(original)));
    ASSERT_EQ(decoded.size(), original.size());
    EXPECT_LE(MaxChannelDifference(decoded, original), 6);
    const QImage shared = decoded;
    decoded.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(decoded.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_NE(shared.pixel(0, 0), qRgb(1, 2, 3));
}

TEST_F(JpegCodecTest, EncodesABaselineColourJpegAtTheGivenQuality)
{
    const QByteArray bytes =
        EncodeJpeg(GradientImage(40, 30).convertToFormat(QImage::Format_Indexed8));
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    EXPECT_FALSE(info.progressive_mode);
    EXPECT_EQ(info.jpeg_color_space, JCS_YCbCr);
    EXPECT_EQ(info.num_components, 3);
    EXPECT_EQ(info.comp_info[0].h_samp_factor, 2); // the library's 4:2:0 default
    for (int q = 0; q < DCTSIZE2; ++q)
        ASSERT_EQ(info.quant_tbl_ptrs[0]->quantval[q], 1) << "quality 100 quantises by 1";
    jpeg_destroy_decompress(&info);

    EXPECT_LT(EncodeJpeg(GradientImage(40, 30), 50).size(),
              EncodeJpeg(GradientImage(40, 30)).size());
}

// Encoding in place from a rectangle of a larger picture gives the bytes of encoding
// a copy of that rectangle, also when noise makes the file outgrow its first buffer
// of one byte a pixel.
TEST_F(JpegCodecTest, EncodesARectangleInPlaceAsItsCopy)
{
    QImage noise(300, 200, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, 0xff000000u | (state >> 8));
        }
    const QRect rects[] = {{0, 0, 300, 200}, {17, 9, 161, 97}, {299, 199, 1, 1}};
    for (const QRect& r : rects) {
        const QImage copy = noise.copy(r);
        const uchar* first =
            noise.constBits() + qsizetype(r.y()) * noise.bytesPerLine() + qsizetype(r.x()) * 4;
        const QByteArray inPlace =
            EncodeJpegRows(first, noise.bytesPerLine(), r.width(), r.height());
        EXPECT_EQ(inPlace, EncodeJpeg(copy)) << r.width() << "x" << r.height();
        if (r.width() * r.height() > 10000) {
            EXPECT_GT(inPlace.size(), r.width() * r.height()) << "the buffer had to grow";
        }
        const QImage decoded = DecodeJpegFile(folder.Write("noise.jpg", inPlace));
        EXPECT_EQ(decoded.size(), r.size());
    }
}

TEST_F(JpegCodecTest, DecodesEveryColourModelAndProgressiveFiles)
{
    const QImage picture = GradientImage(48, 32);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               gray = qRgb(128, 128, 128);
    // Adobe CMYK is stored inverted (255 = no ink); MakeJpeg takes B, G, R, A as C, M, Y, K.
    auto ink = [](int c, int m, int y, int k) { return qRgba(255 - y, 255 - m, 255 - c, 255 - k); };
    const QImage inks = Quarters(32, 32, ink(0, 255, 255, 0), ink(255, 0, 255, 0),
                                 ink(255, 255, 0, 0), ink(0, 0, 0, 127));
    const QImage expectedInks = Quarters(32, 32, red, green, blue, gray);
    struct Case {
        const char* name;
        QImage source;
        JpegOptions options;
        QImage expected;
        int tolerance;
    };
    const Case cases[] = {
        {"colour", picture, {JpegKind::Color, false, 100}, picture, 6},
        {"progressive", picture, {JpegKind::Color, true, 100}, picture, 6},
        {"rgb", picture, {JpegKind::Rgb, false, 100}, picture, 3},
        {"gray",
         picture,
         {JpegKind::Gray, false, 100},
         picture.convertToFormat(QImage::Format_RGB32),
         3},
        {"progressive-gray", picture, {JpegKind::Gray, true, 100}, picture, 3},
        {"cmyk", inks, {JpegKind::Cmyk, false, 100}, expectedInks, 3},
        {"ycck", inks, {JpegKind::Ycck, false, 100}, expectedInks, 4},
        {"progressive-cmyk", inks, {JpegKind::Cmyk, true, 100}, expectedInks, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage decoded =
            DecodeJpegFile(folder.Write(QString(c.name) + ".jpg", MakeJpeg(c.source, c.options)));
        ASSERT_EQ(decoded.size(), c.source.size());
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        QImage expected = c.expected;
        if (c.options.kind == JpegKind::Gray) {
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const int v = qRed(expected.pixel(x, y));
                    expected.setPixel(x, y, qRgb(v, v, v));
                }
        }
        if (c.source == inks) {
            // Chroma subsampling blurs the borders between the quarters: look at their middles.
            for (QPoint p : {QPoint(8, 8), QPoint(24, 8), QPoint(8, 24), QPoint(24, 24)})
                EXPECT_LE(MaxChannelDifference(decoded.copy(QRect(p, QSize(2, 2))),
                                               expected.copy(QRect(p, QSize(2, 2)))),
                          c.tolerance)
                    << p.x() << "," << p.y();
        } else {
            EXPECT_LE(MaxChannelDifference(decoded, expected), c.tolerance);
        }
    }
}

TEST_F(JpegCodecTest, RefusesBrokenFilesWithAClearMessage)
{
    const QByteArray baseline = MakeJpeg(GradientImage(256, 256), {JpegKind::Color, false, 90});
    const QByteArray progressive = MakeJpeg(GradientImage(256, 256), {JpegKind::Color, true, 90});
    QByteArray markerInData = baseline;
    markerInData.replace(baseline.size() / 2, 2, "\xFF\xD9");
    QByteArray unknownColour = MakeJpeg(GradientImage(16, 16), {JpegKind::Gray});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message; // what the text after the file name starts with
    };
    const Case cases[] = {
        // The size probe answers first, as it does for the window.
        {"empty", QByteArray(), " \r\n不正な JPG ファイルです。"},
        {"not-a-jpeg", QByteArray("BM\x36\0\0\0", 6).repeated(20),
         " \r\n不正な JPG ファイルです。"},
        {"cut-header", baseline.left(100), " \r\n不正な JPG ファイルです。"},
        {"cut-baseline", baseline.left(baseline.size() * 2 / 3),
         "\r\nJPEG ファイルのデータが途中で切れています。"},
        {"cut-progressive", progressive.left(progressive.size() * 2 / 3),
         "\r\nJPEG ファイルのデータが途中で切れています。"},
        {"marker-in-data", markerInData, "\r\nJPEG ファイルのデータが壊れています。"},
        {"arithmetic", MakeJpeg(GradientImage(16, 16), {JpegKind::ArithmeticColor}),
         "\r\n算術符号化の JPEG ファイルには対応していません。"},
        {"too-many-scans", MakeJpeg(GradientImage(8, 8), {JpegKind::Color, false, 90, true}),
         "\r\nJPEG ファイルのスキャンが多すぎます (画像全体の 32 回分を超える復号が必要です)。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(QString(c.name) + ".jpg", c.bytes);
        const std::string message = DecodeFailure(path);
        EXPECT_EQ(message.rfind(path.toStdString() + c.message, 0), 0u) << message;
    }
}

TEST_F(JpegCodecTest, FilesAsEncodersWriteThemStayWellInsideTheWorkBudget)
{
    const QImage picture = GradientImage(320, 240);
    const QString imageMagick = QStringLiteral(IMAGING_TEST_DATA "/imagemagick-plane.jpg");
    QFile magickFile(imageMagick);
    ASSERT_TRUE(magickFile.open(QIODevice::ReadOnly)) << imageMagick.toStdString();
    struct Case {
        const char* name;
        QByteArray bytes;
        int scans;
        double passes; // over the picture's blocks, summed over the scans
    };
    const Case cases[] = {
        {"baseline", MakeJpeg(picture), 1, 1.0},
        {"camera-422-restarts-exif", MakeJpeg(picture, {.cameraStyle = true}), 1, 1.0},
        // libjpeg's default progression
        {"progressive", MakeJpeg(picture, {.progressive = true}), 10, 5.33},
        {"progressive-gray", MakeJpeg(picture, {JpegKind::Gray, true}), 6, 6.0},
        {"progressive-cmyk", MakeJpeg(picture, {JpegKind::Cmyk, true}), 18, 6.0},
        // convert -interlace Plane, 160 x 120, 4:2:0
        {"imagemagick-plane", magickFile.readAll(), 10, 5.17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJpegDecodeWork work;
        EXPECT_FALSE(
            DecodeJpegFile(folder.Write(QString(c.name) + ".jpg", c.bytes), work).isNull());
        EXPECT_EQ(work.scans, c.scans);
        const double passes = double(work.scanBlocks) / double(work.pictureBlocks);
        EXPECT_NEAR(passes, c.passes, 0.01);
        EXPECT_LE(passes, kMaxJpegBlockPasses / 4);
    }
}

TEST_F(JpegCodecTest, RefusesScanBombsOnceTheirScansReachTheBudget)
{
    struct Case {
        const char* name;
        int width, height, scans;
        bool loads;
    };
    const Case cases[] = {
        // About 72 KB: a thousand scans over 4096 x 4096, each but the first a few bytes.
        {"4096-square-1000-scans", 4096, 4096, 1000, false},
        {"1024-square-1000-scans", 1024, 1024, 1000, false},
        // The same kind of file within the budget loads: it is refused for its work alone.
        {"1024-square-30-scans", 1024, 1024, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            folder.Write(QString(c.name) + ".jpg", MakeScanBomb(c.width, c.height, c.scans));
        TJpegDecodeWork work;
        std::string failure;
        try {
            DecodeJpegFile(path, work);
        } catch (const EImagingError& e) {
            failure = e.what();
        }
        EXPECT_EQ(work.pictureBlocks, qint64(c.width / 16) * (c.height / 16) * 6);
        EXPECT_LE(work.scanBlocks, kMaxJpegBlockPasses * work.pictureBlocks);
        if (c.loads) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(work.scans, c.scans);
        } else {
            EXPECT_EQ(failure, path.toStdString() +
                                   "\r\nJPEG ファイルのスキャンが多すぎます (画像全体の 32 "
                                   "回分を超える復号が必要です)。");
            EXPECT_LT(work.scans, 60);
        }
    }
}

TEST_F(JpegCodecTest, AFileMissingOnlyItsEndMarkerLoadsWhenItsScansHoldThePicture)
{
    const QImage picture = GradientImage(96, 64);
    const QByteArray baseline = MakeJpeg(picture);
    const QByteArray camera = MakeJpeg(picture, {.cameraStyle = true});
    const QByteArray progressive = MakeJpeg(picture, {.progressive = true});
    const QByteArray perComponent = MakeJpeg(picture, {.scanPerComponent = true});
    struct Case {
        const char* name;
        QByteArray whole;
        qsizetype cutAt;
        bool loads;
    };
    const Case cases[] = {
        {"baseline", baseline, baseline.size() - 2, true},
        {"camera-restarts", camera, camera.size() - 2, true},
        {"progressive", progressive, progressive.size() - 2, true},
        {"scan-per-component", perComponent, perComponent.size() - 2, true},
        // Scans still missing: the refinements of a progressive file, the other components.
        {"progressive-before-last-scan", progressive, ScanMarkerOffset(progressive, 9), false},
        {"second-component-missing", perComponent, ScanMarkerOffset(perComponent, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.cutAt, 0);
        const QString path = folder.Write(QString(c.name) + ".jpg", c.whole.left(c.cutAt));
        if (c.loads) {
            EXPECT_EQ(DecodeJpegFile(path),
                      DecodeJpegFile(folder.Write(QString(c.name) + "-whole.jpg", c.whole)));
        } else {
            EXPECT_EQ(DecodeFailure(path),
                      path.toStdString() + "\r\nJPEG ファイルのデータが途中で切れています。");
        }
    }
}

TEST_F(JpegCodecTest, RunningOutOfMemoryGivesTheClearError)
{
    const QString path = folder.Write("small.jpg", EncodeJpeg(GradientImage(40, 30)));
    const QImage indexed = GradientImage(40, 30).convertToFormat(QImage::Format_Indexed8);
    const PixelByteLimit limit(4000); // 40 x 30 x 4 = 4,800 bytes of pixels
    EXPECT_EQ(DecodeFailure(path),
              path.toStdString() + "\r\n画像のメモリを確保できません (40 × 30 ピクセル)。");
    try {
        EncodeJpeg(indexed);
        ADD_FAILURE() << "no error raised";
    } catch (const EImagingError& e) {
        EXPECT_EQ(std::string(e.what()), "画像のメモリを確保できません (40 × 30 ピクセル)。");
    }
}

TEST_F(JpegCodecTest, RefusesPicturesTooLargeForTheirFileOrForMemoryBeforeAllocating)
{
    // Small files whose frame header claims a huge picture. Decoding even one of
    // these would take seconds and gigabytes; a refusal takes microseconds, so the
    // time bound below is only there to catch a decoder that set to work.
    const QByteArray small = MakeJpeg(GradientImage(16, 16), {JpegKind::Color, false, 90});
    const QByteArray smallProgressive =
        MakeJpeg(GradientImage(16, 16), {JpegKind::Color, true, 90});
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"claims-60000", WithFrameSize(small, 60000, 60000),
         "画像が大きすぎます (60000 × 60000 ピクセル)。"},
        {"claims-20000", WithFrameSize(small, 20000, 20000),
         "JPEG ファイルのデータが途中で切れています。"},
        {"progressive-claims-20000", WithFrameSize(smallProgressive, 20000, 20000),
         "JPEG ファイルのデータが途中で切れています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(QString(c.name) + ".jpg", c.bytes);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(DecodeFailure(path), path.toStdString() + "\r\n" + c.message);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

// Progressive files keep every coefficient of the picture while they decode: one that
// would need more than kMaxJpegCoefficientBytes for them is refused from its header,
// whatever its file holds. Each fixture is a real file (a DC scan of a bit a block).
TEST_F(JpegCodecTest, RefusesProgressiveFilesWhoseCoefficientsWouldNotFitBeforeDecoding)
{
    struct Case {
        int width, height;
        bool fullChroma;
        const char* message; // nullptr: the header is accepted
    };
    const Case cases[] = {
        {23170, 23170, true,
         "画像が大きすぎます (23170 × 23170 ピクセル)。この JPEG ファイルの復号には 3074 MB "
         "のメモリが必要です (上限 1024 MB)。"},
        {16384, 16384, true,
         "画像が大きすぎます (16384 × 16384 ピクセル)。この JPEG ファイルの復号には 1536 MB "
         "のメモリが必要です (上限 1024 MB)。"},
        {16384, 16384, false, nullptr}, // 768 MB
        {14204, 10652, true, nullptr},  // the largest camera photos, 867 MB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.fullChroma);
        const QString path =
            folder.Write("coefficients.jpg", MakeScanBomb(c.width, c.height, 1, c.fullChroma));
        if (c.message) {
            EXPECT_EQ(DecodeFailure(path), path.toStdString() + "\r\n" + c.message);
            continue;
        }
        TJpegDecodeWork work;
        const TPictureFile file(QFile::encodeName(path).toStdString());
        EXPECT_NO_THROW(TJpegReader(file, work));
    }
}

// Under a limit on the address space libjpeg's own buffers cannot be had: that is the
// clear out-of-memory error, not an invalid file. Run in a child, so that the limit
// binds nothing else.
TEST_F(JpegCodecTest, LibjpegRunningOutOfMemoryGivesTheClearError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    // 6000 x 6000 progressive: 108 MB of coefficients, refused under a limit of 48 MB more
    // than the process has.
    const QString path = folder.Write("progressive.jpg", MakeScanBomb(6000, 6000, 1));
    const std::string expected =
        path.toStdString() + "\r\n画像のメモリを確保できません (6000 × 6000 ピクセル)。";
    for (const bool region : {false, true}) {
        SCOPED_TRACE(region ? "region" : "whole");
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(120);
            long pages = 0;
            if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            const rlim_t limit = rlim_t(pages) * ::sysconf(_SC_PAGESIZE) + (rlim_t(48) << 20);
            const rlimit space{limit, limit};
            std::string message = "no limit";
            if (pages > 0 && ::setrlimit(RLIMIT_AS, &space) == 0) {
                message = "no error raised";
                try {
                    if (region)
                        DecodeJpegRegion(path, QRect(0, 5000, 64, 64));
                    else
                        DecodeJpegFile(path);
                } catch (const EImagingError& e) {
                    message = e.what();
                } catch (const std::exception& e) {
                    message = std::string("other error: ") + e.what();
                }
            }
            const ssize_t written = ::write(pipeEnds[1], message.data(), message.size());
            ::_exit(written == ssize_t(message.size()) ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        std::string message;
        char buffer[512];
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            message.append(buffer, std::size_t(got));
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        EXPECT_EQ(message, expected);
    }
}

TEST_F(JpegCodecTest, AFileThatCannotBeOpenedNamesItsPathAndTheReason)
{
    const QString path = folder.Path("missing.jpg");
    EXPECT_EQ(DecodeFailure(path),
              "ファイル \"" + path.toStdString() + "\" を開けません。" + SystemReason(ENOENT));
}

} // namespace
