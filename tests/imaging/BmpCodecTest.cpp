#include "i18n/Language.h"
#include "tests/imaging/ImagingFixtures.h"

#include "imaging/BmpCodec.h"
#include "imaging/ImagingError.h"

#include <QFile>
#include <QImageReader>
#include <cerrno>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

enum Compression { RGB = 0, RLE8 = 1, RLE4 = 2, BITFIELDS = 3 };

// A bitmap file put together field by field. Pixels are given per picture row,
// top row first, as the bytes of a stored row before padding.
struct BmpFixture {
    int headerSize = 40;
    int width = 5;
    int height = 3; // negative: stored top-down
    int bitCount = 24;
    int compression = RGB;
    std::vector<QRgb> palette;
    std::vector<std::uint32_t> masks; // BITFIELDS: red, green, blue (and alpha in a v4/v5 header)
    int gap = 0;                      // bytes between the tables and the pixel data
    QByteArray pixelData;             // stored as given (RLE), or built from rows
};

QByteArray BuildBmp(const BmpFixture& s)
{
    const bool core = s.headerSize == 12;
    const int masksAfterHeader = s.compression == BITFIELDS && s.headerSize < 108 ? 12 : 0;
    const int tables = masksAfterHeader + int(s.palette.size()) * (core ? 3 : 4);
    const int dataStart = 14 + s.headerSize + tables + s.gap;
    Bytes b;
    b.Text("BM")
        .Le32(std::uint32_t(dataStart + s.pixelData.size()))
        .Le32(0)
        .Le32(std::uint32_t(dataStart));
    b.Le32(std::uint32_t(s.headerSize));
    if (core) {
        b.Le16(unsigned(s.width)).Le16(unsigned(s.height)).Le16(1).Le16(unsigned(s.bitCount));
    } else {
        b.Le32(std::uint32_t(s.width))
            .Le32(std::uint32_t(s.height))
            .Le16(1)
            .Le16(unsigned(s.bitCount));
        b.Le32(std::uint32_t(s.compression))
            .Le32(std::uint32_t(s.pixelData.size()))
            .Le32(2835)
            .Le32(2835);
        b.Le32(std::uint32_t(s.palette.size())).Le32(0);
        if (s.headerSize >= 108) {
            for (int i = 0; i < 4; ++i)
                b.Le32(i < int(s.masks.size()) ? s.masks[i] : 0);
            b.Zeros(s.headerSize - 56);
        } else {
            b.Zeros(s.headerSize - 40);
        }
    }
    if (masksAfterHeader)
        for (int i = 0; i < 3; ++i)
            b.Le32(s.masks[i]);
    for (QRgb c : s.palette) {
        b.Raw({qBlue(c), qGreen(c), qRed(c)});
        if (!core)
            b.Raw({0});
    }
    b.Zeros(s.gap);
    return b.Append(s.pixelData);
}

// Stored rows: bottom-up unless the height is negative, each padded to 4 bytes.
QByteArray StoredRows(const BmpFixture& s, const std::function<QByteArray(int y)>& row)
{
    const int rows = std::abs(s.height);
    const int stride = (s.width * s.bitCount + 31) / 32 * 4;
    QByteArray out;
    for (int i = 0; i < rows; ++i) {
        QByteArray r = row(s.height < 0 ? i : rows - 1 - i);
        r.append(stride - r.size(), '\0');
        out.append(r);
    }
    return out;
}

QByteArray PackIndices(const std::vector<int>& indices, int bits)
{
    QByteArray out;
    int acc = 0, filled = 0;
    for (int index : indices) {
        acc = acc << bits | index;
        filled += bits;
        if (filled == 8) {
            out.append(char(acc));
            acc = filled = 0;
        }
    }
    if (filled)
        out.append(char(acc << (8 - filled)));
    return out;
}

const std::vector<QRgb> kPalette = {qRgb(250, 240, 230), qRgb(200, 30, 30), qRgb(20, 160, 40),
                                    qRgb(10, 20, 240),   qRgb(90, 90, 90),  qRgb(255, 200, 0),
                                    qRgb(0, 0, 0)};

int IndexAt(int x, int y, int colours)
{
    return (x + 2 * y) % colours;
}

// A colour that 5-bit channels hold exactly, so 16-bit files can show it too.
QRgb ColourAt(int x, int y)
{
    auto five = [](int v) { return (v << 3) | (v >> 2); };
    return qRgb(five(3 + 5 * x), five(2 + 9 * y), five((7 * x + 11 * y) % 32));
}

QImage Expected(int width, int height, const std::function<QRgb(int x, int y)>& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

BmpFixture Indexed(int bits, int colours, int headerSize = 40)
{
    BmpFixture s;
    s.headerSize = headerSize;
    s.bitCount = bits;
    s.palette.assign(kPalette.begin(), kPalette.begin() + colours);
    if (headerSize == 12) // an OS/2 core palette always has 2^bits entries
        s.palette.resize(std::size_t(1) << bits, qRgb(0, 0, 0));
    s.pixelData = StoredRows(s, [&](int y) {
        std::vector<int> indices;
        for (int x = 0; x < s.width; ++x)
            indices.push_back(IndexAt(x, y, colours));
        return PackIndices(indices, bits);
    });
    return s;
}

BmpFixture Direct(int bits, int compression = RGB, std::vector<std::uint32_t> masks = {},
                  int headerSize = 40, int height = 3)
{
    BmpFixture s;
    s.headerSize = headerSize;
    s.height = height;
    s.bitCount = bits;
    s.compression = compression;
    s.masks = masks;
    s.pixelData = StoredRows(s, [&](int y) {
        Bytes r;
        for (int x = 0; x < s.width; ++x) {
            const QRgb c = ColourAt(x, y);
            if (bits == 16 && masks.empty())
                r.Le16(unsigned(qRed(c) >> 3 << 10 | qGreen(c) >> 3 << 5 | qBlue(c) >> 3));
            else if (bits == 16) // 5-6-5
                r.Le16(unsigned(qRed(c) >> 3 << 11 | qGreen(c) >> 2 << 5 | qBlue(c) >> 3));
            else if (bits == 24)
                r.Raw({qBlue(c), qGreen(c), qRed(c)});
            else // the fourth byte is alpha where a mask says so, and must not show
                r.Raw({qBlue(c), qGreen(c), qRed(c), x == 0 ? 0 : 0x7F});
        }
        return r.Data();
    });
    return s;
}

class BmpCodecTest : public ::testing::Test {
protected:
    FixtureFolder folder;

    std::string LoadFailure(const QString& path)
    {
        try {
            LoadBmpFile(path);
        } catch (const EImagingError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(BmpCodecTest, LoadsEveryDepthAndHeader)
{
    const auto indexed = [](int colours) {
        return [colours](int x, int y) { return kPalette[std::size_t(IndexAt(x, y, colours))]; };
    };
    const auto six5 = [](int x, int y) { // green has six bits in 5-6-5
        const QRgb c = ColourAt(x, y);
        const int g = qGreen(c) >> 2;
        return qRgb(qRed(c), (g << 2) | (g >> 4), qBlue(c));
    };
    BmpFixture gap = Direct(24);
    gap.gap = 10;
    // RLE8: runs and an absolute run on the first stored row; a row of runs; an
    // absolute run of odd length (padded to a word) on the last; end of bitmap.
    BmpFixture rle8 = Indexed(8, 7);
    rle8.compression = RLE8;
    rle8.pixelData = Bytes()
                         .Raw({2, 1, 0, 3, 4, 5, 6, 0, 0, 0})        // row 2: 1 1 4 5 6
                         .Raw({3, 2, 2, 3, 0, 0})                    // row 1: 2 2 2 3 3
                         .Raw({0, 5, 6, 0, 1, 2, 3, 0, 0, 0, 0, 1}); // row 0: 6 0 1 2 3
    const std::vector<std::vector<int>> rleRows = {
        {6, 0, 1, 2, 3}, {2, 2, 2, 3, 3}, {1, 1, 4, 5, 6}};
    BmpFixture rle4 = Indexed(4, 7);
    rle4.compression = RLE4;
    rle4.pixelData = Bytes()
                         .Raw({5, 0x14, 0, 0})                   // row 2: 1 4 1 4 1
                         .Raw({0, 5, 0x23, 0x45, 0x60, 0, 0, 0}) // row 1: 2 3 4 5 6
                         .Raw({4, 0x60, 1, 0x30, 0, 0, 0, 1});   // row 0: 6 0 6 0 3
    const std::vector<std::vector<int>> rle4Rows = {
        {6, 0, 6, 0, 3}, {2, 3, 4, 5, 6}, {1, 4, 1, 4, 1}};

    struct Case {
        const char* name;
        BmpFixture fixture;
        std::function<QRgb(int, int)> colour;
    };
    const Case cases[] = {
        {"1-bit", Indexed(1, 2), indexed(2)},
        {"4-bit", Indexed(4, 6), indexed(6)},
        {"8-bit", Indexed(8, 7), indexed(7)},
        {"os2-core-8-bit", Indexed(8, 7, 12), indexed(7)},
        {"16-bit-555", Direct(16), ColourAt},
        {"16-bit-565", Direct(16, BITFIELDS, {0xF800, 0x07E0, 0x001F}), six5},
        {"24-bit", Direct(24), ColourAt},
        {"24-bit-top-down", Direct(24, RGB, {}, 40, -3), ColourAt},
        {"os2-core-24-bit", Direct(24, RGB, {}, 12), ColourAt},
        {"24-bit-data-after-a-gap", gap, ColourAt},
        {"32-bit", Direct(32), ColourAt},
        {"32-bit-v5-alpha", Direct(32, BITFIELDS, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124),
         ColourAt},
        {"rle8", rle8,
         [&](int x, int y) {
             return kPalette[std::size_t(rleRows[std::size_t(y)][std::size_t(x)])];
         }},
        {"rle4", rle4,
         [&](int x, int y) {
             return kPalette[std::size_t(rle4Rows[std::size_t(y)][std::size_t(x)])];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image =
            LoadBmpFile(folder.Write(QString(c.name) + ".bmp", BuildBmp(c.fixture)));
        ASSERT_EQ(image.size(), QSize(5, 3));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        const QImage expected = Expected(5, 3, c.colour);
        if (c.fixture.bitCount == 16) {
            // How 5- and 6-bit channels widen to 8 bits differs between Qt versions.
            EXPECT_LE(MaxChannelDifference(image, expected), 7);
            continue;
        }
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(image.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
    }
}

TEST_F(BmpCodecTest, PixelsThatRunLengthDataLeaveOutTakeColourZero)
{
    // 40 x 30, so that the image buffer is a heap block that held other data before.
    BmpFixture jump = Indexed(8, 7);
    jump.width = 40;
    jump.height = 30;
    jump.compression = RLE8;
    // First stored row: 40 pixels of colour 3 and the end of the row; then a jump
    // one right and one up, 4 pixels of colour 5 and the end of the bitmap. The
    // bytes after it are ignored, and make the data long enough that runs could
    // have painted the whole picture.
    jump.pixelData = Bytes().Raw({40, 3, 0, 0, 0, 2, 1, 1, 4, 5, 0, 1}).Zeros(60);
    BmpFixture cut = jump;
    // Ends without an end of bitmap, after ends of line that paint nothing.
    cut.pixelData = Bytes().Raw({40, 3, 0, 0, 20, 2}).Zeros(60);

    for (const auto& [name, fixture] : {std::pair{"jump", jump}, std::pair{"cut", cut}}) {
        SCOPED_TRACE(name);
        const QString path = folder.Write(QString(name) + ".bmp", BuildBmp(fixture));
        for (int round = 0; round < 3; ++round) {
            { // leave a dirty freed block of the image's size behind
                QByteArray dirty(40 * 30, char(0xAB));
                dirty.detach();
            }
            const QImage image = LoadBmpFile(path);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    QRgb want = kPalette[0];
                    if (y == 29)
                        want = kPalette[3];
                    else if (name == std::string("jump") && y == 27 && x >= 1 && x < 5)
                        want = kPalette[5];
                    else if (name == std::string("cut") && y == 28 && x < 20)
                        want = kPalette[2];
                    ASSERT_EQ(image.pixel(x, y), want) << "at " << x << "," << y;
                }
        }
    }
}

// Large 24- and 32-bit bitmaps are read in blocks of rows; their pixels must be exactly
// what Qt's reader makes of the same file, across block boundaries and row padding.
TEST_F(BmpCodecTest, DirectColourRowsMatchQtsReader)
{
    struct Case {
        const char* name;
        int bits;
        int height;
    };
    const Case cases[] = {
        {"24-bit", 24, 700},           {"24-bit-top-down", 24, -700}, {"32-bit", 32, 700},
        {"32-bit-top-down", 32, -700}, {"24-bit-one-row", 24, 1},
    };
    std::uint32_t seed = 2463534242u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpFixture s;
        s.width = 1001; // 3003 or 4004 bytes a row: padding, and rows across 1 MB blocks
        s.height = c.height;
        s.bitCount = c.bits;
        s.gap = 6;
        s.pixelData = StoredRows(s, [&](int) {
            QByteArray row(s.width * c.bits / 8, '\0');
            for (char& byte : row) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                byte = char(seed);
            }
            return row;
        });
        const QString path = folder.Write(QString(c.name) + ".bmp", BuildBmp(s));
        QImageReader reader(path, "bmp");
        QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < expected.height(); ++y) // Qt keeps a 32-bit file's fourth byte
            for (int x = 0; x < expected.width(); ++x)
                expected.setPixel(x, y, expected.pixel(x, y) | 0xff000000u);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(LoadBmpFile(path), expected);
    }
}

TEST_F(BmpCodecTest, RefusesFilesItCannotShowWhole)
{
    BmpFixture shortData = Direct(24);
    shortData.pixelData.chop(1);
    BmpFixture shortAfterGap = Direct(24);
    shortAfterGap.gap = 4;
    shortAfterGap.pixelData.chop(4);
    BmpFixture huge = Direct(24);
    huge.width = 100000;
    huge.height = 100000;
    BmpFixture overQt = Direct(24);
    overQt.width = 16385;
    overQt.height = 16384;
    BmpFixture v3Header = Direct(24);
    v3Header.headerSize = 56;
    BmpFixture twoBits = Indexed(2, 4);
    BmpFixture noWidth = Direct(24);
    noWidth.width = 0;
    BmpFixture noRunLengthData = Indexed(8, 7);
    noRunLengthData.compression = RLE8;
    noRunLengthData.pixelData.clear();

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"short-data", BuildBmp(shortData), "BMP ファイルの画素データが途中で切れています。"},
        {"short-after-gap", BuildBmp(shortAfterGap),
         "BMP ファイルの画素データが途中で切れています。"},
        {"huge", BuildBmp(huge),
         "画像が大きすぎます (100000 × 100000 ピクセル)。BMP は 268435456 "
         "ピクセルまで読み込めます。"},
        {"over-qt-limit", BuildBmp(overQt),
         "画像が大きすぎます (16385 × 16384 ピクセル)。BMP は 268435456 "
         "ピクセルまで読み込めます。"},
        {"v3-header", BuildBmp(v3Header), "対応していない BMP ヘッダーです (ヘッダー長 56)。"},
        {"two-bits", BuildBmp(twoBits),
         "対応していない形式の BMP ファイルです (2 ビット, 圧縮 0)。"},
        {"no-width", BuildBmp(noWidth), "不正な BMP ファイルです。"},
        {"no-rle-data", BuildBmp(noRunLengthData), "BMP ファイルの画素データがありません。"},
        {"png-named-bmp", Bytes().Raw({0x89}).Text("PNG\r\n").Raw({0x1A, 0x0A}).Zeros(60),
         "不正な BMP ファイルです。"},
        {"cut-header", BuildBmp(Direct(24)).left(30), "不正な BMP ファイルです。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(QString(c.name) + ".bmp", c.bytes);
        EXPECT_EQ(LoadFailure(path), path.toStdString() + "\r\n" + c.message);
    }

    const QString missing = folder.Path("missing.bmp");
    EXPECT_EQ(LoadFailure(missing),
              "ファイル \"" + missing.toStdString() + "\" を開けません。" + SystemReason(ENOENT));
}

// Run-length data of the given bytes for a picture of the given size, with a
// full palette of the depth.
BmpFixture RunLength(int bits, int width, int height, const QByteArray& data)
{
    BmpFixture s = Indexed(bits, 2);
    s.palette.resize(std::size_t(1) << bits, qRgb(0, 0, 0));
    s.compression = bits == 4 ? RLE4 : RLE8;
    s.width = width;
    s.height = height;
    s.pixelData = data;
    return s;
}

TEST_F(BmpCodecTest, RefusesRunLengthDataTooShortToPaintItsPictureBeforeTakingItsMemory)
{
    const QByteArray endOfBitmap = Bytes().Raw({0, 1});
    // Three runs paint at most 765 pixels, two at most 510; a run stops at its row's end.
    const QByteArray threeRuns = Bytes().Raw({255, 1, 45, 1, 0, 1});
    const QByteArray twoRuns = Bytes().Raw({255, 1, 0, 1});
    struct Case {
        const char* name;
        BmpFixture fixture;
        int fileSize;        // 0: not checked
        const char* message; // nullptr: loads
    };
    const Case cases[] = {
        {"rle4-16384-square", RunLength(4, 16384, 16384, endOfBitmap), 120,
         "BMP ファイルの画素データが画像の大きさ (16384 × 16384 ピクセル) に足りません。"},
        {"rle8-one-column", RunLength(8, 1, 268435456, endOfBitmap), 1080,
         "BMP ファイルの画素データが画像の大きさ (1 × 268435456 ピクセル) に足りません。"},
        {"rle8-600-pixels-three-runs", RunLength(8, 300, 2, threeRuns), 0, nullptr},
        {"rle8-600-pixels-two-runs", RunLength(8, 300, 2, twoRuns), 0,
         "BMP ファイルの画素データが画像の大きさ (300 × 2 ピクセル) に足りません。"},
        {"rle4-ten-rows-ten-runs", RunLength(4, 1, 10, endOfBitmap + QByteArray(18, 0)), 0,
         nullptr},
        {"rle4-ten-rows-nine-runs", RunLength(4, 1, 10, endOfBitmap + QByteArray(16, 0)), 0,
         "BMP ファイルの画素データが画像の大きさ (1 × 10 ピクセル) に足りません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = BuildBmp(c.fixture);
        if (c.fileSize) {
            ASSERT_EQ(bytes.size(), c.fileSize);
        }
        const QString path = folder.Write(QString(c.name) + ".bmp", bytes);
        const qint64 before = PixelBytesRequested();
        if (c.message) {
            EXPECT_EQ(LoadFailure(path), path.toStdString() + "\r\n" + c.message);
            EXPECT_EQ(PixelBytesRequested(), before) << "no pixel memory for a refused file";
        } else {
            EXPECT_EQ(LoadBmpFile(path).size(), QSize(c.fixture.width, c.fixture.height));
        }
    }
}

TEST_F(BmpCodecTest, RunningOutOfMemoryGivesTheClearErrorAtEveryAllocation)
{
    // 40 x 30: 1,200 bytes indexed, 4,800 bytes of 32-bit pixels.
    const auto sized = [](BmpFixture s, int width, int height) {
        s.width = width;
        s.height = height;
        const int rowBytes = (width * s.bitCount + 31) / 32 * 4;
        if (s.compression == RGB || s.compression == BITFIELDS)
            s.pixelData = QByteArray(rowBytes * height, 1);
        return s;
    };
    BmpFixture rle8 = RunLength(8, 40, 30, QByteArray(60, 0));
    struct Case {
        const char* name;
        BmpFixture fixture;
        qint64 limit;
    };
    const Case cases[] = {
        {"8-bit-conversion", sized(Indexed(8, 7), 40, 30), 2000},
        {"8-bit-reader-image", sized(Indexed(8, 7), 40, 30), 1000},
        {"1-bit-conversion", sized(Indexed(1, 2), 40, 30), 2000},
        {"rle8-reader-image", rle8, 1000},
        {"16-bit-reader-image", sized(Direct(16), 40, 30), 4000},
        {"24-bit-picture", sized(Direct(24), 40, 30), 4000},
        {"32-bit-alpha-reader-image",
         sized(Direct(32, BITFIELDS, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124), 40, 30), 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.Write(QString(c.name) + ".bmp", BuildBmp(c.fixture));
        ASSERT_EQ(LoadBmpFile(path).size(), QSize(40, 30));
        const PixelByteLimit limit(c.limit);
        EXPECT_EQ(LoadFailure(path),
                  path.toStdString() + "\r\n画像のメモリを確保できません (40 × 30 ピクセル)。");
    }
}

} // namespace
