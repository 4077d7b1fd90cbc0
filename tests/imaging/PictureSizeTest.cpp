#include "i18n/Language.h"
#include "tests/imaging/ImagingFixtures.h"

#include "imaging/ImagingError.h"
#include "imaging/PictureSize.h"

#include <QDir>
#include <cerrno>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray BmpHeader(std::uint32_t headerSize, std::int32_t width, std::int32_t height)
{
    return Bytes()
        .Text("BM")
        .Le32(0)
        .Le32(0)
        .Le32(54)
        .Le32(headerSize)
        .Le32(std::uint32_t(width))
        .Le32(std::uint32_t(height))
        .Le16(1)
        .Le16(24)
        .Zeros(24);
}

QByteArray CoreBmpHeader(unsigned width, unsigned height)
{
    return Bytes()
        .Text("BM")
        .Le32(0)
        .Le32(0)
        .Le32(26)
        .Le32(12)
        .Le16(width)
        .Le16(height)
        .Le16(1)
        .Le16(24);
}

// A frame header segment: length, precision 8, height, width, one component.
Bytes& Frame(Bytes& b, unsigned marker, unsigned width, unsigned height)
{
    return b.Be16(marker).Be16(11).Raw({8}).Be16(height).Be16(width).Raw({1, 1, 0x11, 0});
}

QByteArray Jpeg(unsigned marker, unsigned width, unsigned height)
{
    Bytes b;
    b.Be16(0xFFD8).Be16(0xFFE0).Be16(15).Text("JFIF").Zeros(9);
    b.Be16(0xFFDB).Be16(4).Raw({0, 1});
    return Frame(b, marker, width, height).Be16(0xFFD9);
}

QByteArray PlaceableWmf(int left, int top, int right, int bottom, bool goodChecksum = true)
{
    Bytes b;
    b.Le32(0x9AC6CDD7).Le16(0).Le16(unsigned(left) & 0xffff).Le16(unsigned(top) & 0xffff);
    b.Le16(unsigned(right) & 0xffff).Le16(unsigned(bottom) & 0xffff).Le16(1440).Le32(0);
    const QByteArray h = b.Data();
    unsigned sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= unsigned(static_cast<unsigned char>(h[i])) |
               unsigned(static_cast<unsigned char>(h[i + 1])) << 8;
    return b.Le16(goodChecksum ? sum : sum ^ 1).Zeros(18);
}

QByteArray Emf(std::uint32_t type, int right, int bottom, const char* signature = " EMF")
{
    return Bytes()
        .Le32(type)
        .Le32(108)
        .Le32(0)
        .Le32(0)
        .Le32(std::uint32_t(right))
        .Le32(std::uint32_t(bottom))
        .Zeros(16)
        .Text(signature)
        .Zeros(64);
}

QByteArray Gif(const char* version, unsigned width, unsigned height)
{
    return Bytes().Text("GIF").Text(version).Le16(width).Le16(height).Raw({0, 0, 0});
}

QByteArray Png(const char* firstChunk, std::uint32_t width, std::uint32_t height)
{
    return Bytes()
        .Raw({0x89})
        .Text("PNG\r\n")
        .Raw({0x1A, 0x0A})
        .Be32(13)
        .Text(firstChunk)
        .Be32(width)
        .Be32(height)
        .Raw({8, 2, 0, 0, 0})
        .Be32(0);
}

QByteArray Psd(unsigned version, std::uint32_t width, std::uint32_t height)
{
    return Bytes()
        .Text("8BPS")
        .Be16(version)
        .Zeros(6)
        .Be16(3)
        .Be32(height)
        .Be32(width)
        .Be16(8)
        .Be16(3);
}

struct TiffEntry {
    unsigned tag, type;
    std::uint32_t value; // SHORT values sit in the first two bytes of the field
};

QByteArray Tiff(bool littleEndian, std::initializer_list<TiffEntry> entries, int extraEntries = 0)
{
    Bytes b;
    auto u16 = [&](unsigned v) -> Bytes& { return littleEndian ? b.Le16(v) : b.Be16(v); };
    auto u32 = [&](std::uint32_t v) -> Bytes& { return littleEndian ? b.Le32(v) : b.Be32(v); };
    if (littleEndian)
        b.Text("II").Raw({0x2A, 0});
    else
        b.Text("MM").Raw({0, 0x2A});
    u32(16);
    b.Zeros(8); // the directory starts at 16
    u16(unsigned(entries.size()) + unsigned(extraEntries));
    for (const TiffEntry& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(1);
        if (e.type == 3) {
            u16(e.value);
            u16(0xABCD); // must not leak into a SHORT value
        } else {
            u32(e.value);
        }
    }
    u32(0); // no next directory
    return b;
}

struct SizeCase {
    const char* name;
    QByteArray bytes;
    int width, height;
};

class PictureSizeTest : public ::testing::Test {
protected:
    FixtureFolder folder;
};

TEST_F(PictureSizeTest, ReadsTheSizeOfEveryFormat)
{
    Bytes jpegQuirks; // DHT, DAC and JPG carry lengths; no 0xFF check; lossless frame header
    jpegQuirks.Be16(0xFFD8).Be16(0xFFC4).Be16(4).Raw({0, 0}).Be16(0xFFCC).Be16(4).Raw({0, 0});
    jpegQuirks.Be16(0x1234).Be16(2).Be16(0xFFC8).Be16(2);
    Frame(jpegQuirks, 0xFFC3, 321, 123).Be16(0xFFD9);
    Bytes jpegBackStep; // a length of 0 moves back two bytes: the length is read as the next marker
    jpegBackStep.Be16(0xFFD8).Be16(0xFFE0).Be16(0).Be16(2);
    Frame(jpegBackStep, 0xFFC0, 300, 200).Be16(0xFFD9);

    const SizeCase cases[] = {
        {"info-header.bmp", BmpHeader(40, 640, 480), 640, 480},
        {"top-down.bmp", BmpHeader(40, 640, -300), 640, 300},
        {"v5-header.BMP", BmpHeader(124, 17, 9), 17, 9},
        {"core-header.bmp", CoreBmpHeader(70, 0xFFFF), 70, 65535},
        {"baseline.jpg", Jpeg(0xFFC0, 1024, 768), 1024, 768},
        {"progressive.JPEG", Jpeg(0xFFC2, 800, 600), 800, 600},
        {"quirks.jpeg", jpegQuirks, 321, 123},
        {"back-step.jpg", jpegBackStep, 300, 200},
        {"placeable.wmf", PlaceableWmf(100, 100, 1100, 900), 1100, 900},
        {"negative.wmf", PlaceableWmf(-50, -60, -5, -6), -5, -6},
        {"bounds.emf", Emf(1, 639, 479), 640, 480},
        {"v87.gif", Gif("87a", 320, 200), 320, 200},
        {"v89.gif", Gif("89a", 65535, 1), 65535, 1},
        {"image.png", Png("IHDR", 1920, 1080), 1920, 1080},
        {"huge.png", Png("IHDR", 0x80000000u, 5), INT32_MIN, 5},
        {"layers.psd", Psd(1, 4000, 3000), 4000, 3000},
        {"little.tif", Tiff(true, {{254, 4, 0}, {256, 3, 640}, {257, 4, 480}}), 640, 480},
        {"big.TIFF", Tiff(false, {{256, 3, 1200}, {257, 4, 70000}}), 1200, 70000},
        {"reversed.tiff", Tiff(false, {{257, 3, 99}, {256, 4, 77}}), 77, 99},
        // The count claims entries past the end; the walk never reaches them.
        {"count-past-end.tif", Tiff(true, {{256, 3, 640}, {257, 3, 480}}, 1000), 640, 480},
        {"count-past-end-big.tif", Tiff(false, {{257, 4, 70000}, {256, 3, 1200}}, 65533), 1200,
         70000},
        {"dir.with.dots/photo.bmp", BmpHeader(40, 3, 4), 3, 4},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0;
        EXPECT_TRUE(ReadPictureSize(folder.Write(c.name, c.bytes).toStdString(), width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(PictureSizeTest, LeavesAValueItFindsNoneForAsTheCallerPassedIt)
{
    // A width of field type RATIONAL is not read.
    const std::string name =
        folder.Write("rational.tif", Tiff(true, {{256, 5, 640}, {257, 3, 480}})).toStdString();
    int width = 77, height = 0;
    EXPECT_TRUE(ReadPictureSize(name, width, height));
    EXPECT_EQ(width, 77);
    EXPECT_EQ(height, 480);
}

struct FailureCase {
    const char* name;
    QByteArray bytes;
    const char* kind;              // invalid-file error of this kind, or nullptr for a full message
    const char* message = nullptr; // after the file name
};

TEST_F(PictureSizeTest, ReportsMalformedFilesWithTheirMessage)
{
    const QByteArray jpegToEnd =
        Bytes().Be16(0xFFD8).Be16(0xFFE0).Be16(15).Text("JFIF").Zeros(9).Be16(0xFFD9);
    const QByteArray jpegCutFrame = Jpeg(0xFFC0, 10, 10).left(32); // cut inside the height
    const QByteArray jpegRunsOut = Bytes().Be16(0xFFD8).Be16(0xFFE0).Be16(200).Zeros(20);
    const QByteArray shortTiffDirectory = Tiff(true, {{256, 3, 640}}, 5);

    const FailureCase cases[] = {
        {"no-signature.bmp", Bytes().Text("XM").Zeros(40), "BMP"},
        {"small-header.bmp", BmpHeader(8, 10, 10), "BMP"},
        {"cut-header.bmp", BmpHeader(40, 10, 10).left(24), "BMP"},
        {"cut-core.bmp", CoreBmpHeader(10, 10).left(20), "BMP"},
        {"lowest-height.bmp", BmpHeader(40, 10, INT32_MIN), "BMP"},
        {"empty.jpg", QByteArray(), "JPG"},
        {"no-start.jpg", Jpeg(0xFFC0, 10, 10).mid(2), "JPG"},
        {"only-start.jpg", Bytes().Be16(0xFFD8), "JPG"},
        {"end-first.jpg", jpegToEnd, "JPG"},
        {"runs-out.jpg", jpegRunsOut, "JPG"},
        {"cut-frame.jpg", jpegCutFrame, "JPG"},
        {"plain.wmf", Bytes().Le16(1).Le16(9).Le16(0x300).Zeros(40), "WMF"},
        {"checksum.wmf", PlaceableWmf(0, 0, 100, 100, false), "WMF"},
        {"cut.wmf", PlaceableWmf(0, 0, 100, 100).left(21), "WMF"},
        {"type.emf", Emf(2, 100, 100), "EMF"},
        {"signature.emf", Emf(1, 100, 100, " FME"), "EMF"},
        {"widest.emf", Emf(1, INT32_MAX, 100), "EMF"},
        {"v90.gif", Gif("90a", 1, 1), "GIF"},
        {"lower.gif", Gif("89A", 1, 1), "GIF"},
        {"cut.gif", Gif("89a", 1, 1).left(9), "GIF"},
        {"signature.png", Png("IHDR", 1, 1).replace(4, 1, "\n"), "PNG"},
        {"chunk.png", Png("IDAT", 1, 1), "PNG"},
        {"cut.png", Png("IHDR", 1, 1).left(23), "PNG"},
        {"v2.psd", Psd(2, 10, 10), "PSD"},
        {"cut.psd", Psd(1, 10, 10).left(21), "PSD"},
        {"order.tif", Bytes().Text("IM").Raw({0x2A, 0}).Le32(8).Zeros(20), "TIF"},
        {"mixed.tif", Bytes().Text("II").Raw({0, 0x2A}).Le32(8).Zeros(20), "TIF"},
        {"far-directory.tif", Bytes().Text("II").Raw({0x2A, 0}).Le32(4000).Zeros(20), "TIF"},
        {"short-directory.tif", shortTiffDirectory, "TIF"},
        {"no-length.tif", Tiff(true, {{256, 3, 640}, {258, 3, 8}}), nullptr,
         " \r\nサイズの取得に失敗しました。"},
        {"zero-height.jpg", Jpeg(0xFFC0, 10, 0), nullptr, "\r\n画像サイズがゼロです。"},
        {"repeated-width.tif", Tiff(true, {{256, 3, 640}, {256, 3, 640}, {257, 3, 480}}), nullptr,
         "\r\n画像サイズがゼロです。"},
        {"rational.tif", Tiff(true, {{256, 5, 640}, {257, 3, 480}}), nullptr,
         "\r\n画像サイズがゼロです。"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = folder.Write(c.name, c.bytes).toStdString();
        const std::string expected =
            name + (c.kind ? std::string(" \r\n不正な ") + c.kind + " ファイルです。" : c.message);
        int width = 0, height = 0;
        try {
            ReadPictureSize(name, width, height);
            ADD_FAILURE() << "no error raised";
        } catch (const EImagingError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

// What the kernel counted of this thread's reads so far: system calls and bytes.
struct ThreadReads {
    long long calls = -1, bytes = -1;
};
ThreadReads ReadsSoFar()
{
    ThreadReads reads;
    char text[1024] = {};
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return reads;
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return reads;
    if (const char* at = std::strstr(text, "syscr:"))
        std::sscanf(at, "syscr: %lld", &reads.calls);
    if (const char* at = std::strstr(text, "rchar:"))
        std::sscanf(at, "rchar: %lld", &reads.bytes);
    return reads;
}

TEST_F(PictureSizeTest, JpegWalkReadsThroughABufferAndOnlyTheHeadOfANormalFile)
{
    if (ReadsSoFar().calls < 0)
        GTEST_SKIP() << "this kernel does not count a thread's reads in /proc/thread-self/io";
    // 8 MB of empty comment segments before the frame header: one read per
    // segment would be two million system calls.
    Bytes manyComments;
    manyComments.Be16(0xFFD8).Append(QByteArray("\xFF\xFE\x00\x02", 4).repeated(2 << 20));
    Frame(manyComments, 0xFFC0, 640, 480).Be16(0xFFD9);
    // A normal file: a small header before a large body.
    const QByteArray photo = Bytes().Append(Jpeg(0xFFC0, 4000, 3000)).Zeros(4 << 20);

    struct Case {
        const char* name;
        QByteArray bytes;
        long long mostCalls, mostBytes; // the reading of the counters adds one call
    };
    const Case cases[] = {
        {"comments.jpg", manyComments, 32, (8 << 20) + (4 << 20)},
        {"photo.jpg", photo, 3, 4096 + 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = folder.Write(c.name, c.bytes).toStdString();
        int width = 0, height = 0;
        const ThreadReads before = ReadsSoFar();
        EXPECT_TRUE(ReadPictureSize(name, width, height));
        const ThreadReads after = ReadsSoFar();
        EXPECT_LE(after.calls - before.calls, c.mostCalls);
        EXPECT_LE(after.bytes - before.bytes, c.mostBytes);
        EXPECT_NE(width, 0);
    }
}

TEST_F(PictureSizeTest, ReportsAnUnsupportedExtensionWithTheFullMessage)
{
    const char* list = "*.bmp, *.jpg, *.jpeg, *.png, *.psd, *.wmf, *.emf, *.gif, *.tif, *.tiff";
    for (const char* name :
         {"picture", "icon.ico", "folder.jpg/picture", "archive.bmp.gz", "dot."}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Write(name, BmpHeader(40, 1, 1)).toStdString();
        int width = 0, height = 0;
        try {
            ReadPictureSize(path, width, height);
            ADD_FAILURE() << "no error raised";
        } catch (const EImagingError& e) {
            EXPECT_EQ(std::string(e.what()),
                      path + "\r\nには対応していません。 対応しているファイルは\r\n" + list +
                          " のみです。");
        }
    }
}

TEST_F(PictureSizeTest, AFileThatCannotBeOpenedNamesItsFullPathAndTheReason)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.Path(""));
    int width = 0, height = 0;
    try {
        ReadPictureSize("missing.png", width, height);
        ADD_FAILURE() << "no error raised";
    } catch (const EImagingError& e) {
        const std::string full =
            QDir(folder.Path("")).absoluteFilePath("missing.png").toStdString();
        EXPECT_EQ(std::string(e.what()),
                  "ファイル \"" + full + "\" を開けません。" + SystemReason(ENOENT));
    }
    QDir::setCurrent(previous);
    QDir().mkpath(folder.Path("folder.gif"));
    EXPECT_THROW(ReadPictureSize(folder.StdPath("folder.gif"), width, height), EImagingError);
}

} // namespace
