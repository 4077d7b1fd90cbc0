#include "tests/imaging/ImagingFixtures.h"

#include "imaging/BmpCodec.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureFormats.h"
#include "imaging/PictureLoader.h"
#include "imaging/PictureSize.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// A GIF of two 2 x 1 frames, red-green then green-red (LZW with 2-bit codes).
QByteArray TwoFrameGif()
{
    Bytes b;
    b.Text("GIF89a").Le16(2).Le16(1).Raw({0x81, 0, 0});
    b.Raw({255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
    b.Raw({0x2C}).Le16(0).Le16(0).Le16(2).Le16(1).Raw({0});
    b.Raw({2, 2, 0x44, 0x0A, 0});
    b.Raw({0x2C}).Le16(0).Le16(0).Le16(2).Le16(1).Raw({0});
    b.Raw({2, 2, 0x0C, 0x0A, 0});
    return b.Raw({0x3B});
}

std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// A PNG whose header claims another size (its checksum made right again).
QByteArray PngClaiming(int width, int height)
{
    QByteArray png = Encoded(GradientImage(4, 4), "png");
    const QByteArray size = Bytes().Be32(std::uint32_t(width)).Be32(std::uint32_t(height));
    png.replace(16, 8, size);
    const QByteArray crc = Bytes().Be32(Crc32(png.mid(12, 17)));
    return png.replace(29, 4, crc);
}

// An OS/2 bitmap 2 pixels wide, one row stored top-down (height -1). The loader
// reads the height as signed, the probe unsigned (65535).
QByteArray NegativeHeightOs2Bmp()
{
    Bytes b;
    b.Text("BM").Le32(34).Le32(0).Le32(26);
    b.Le32(12).Le16(2).Le16(0xFFFF).Le16(1).Le16(24);
    return b.Raw({0, 0, 255, 0, 255, 0, 0, 0});
}

class PictureLoaderTest : public ::testing::Test {
protected:
    FixtureFolder folder;
};

TEST_F(PictureLoaderTest, DecodesEveryReadableFormatAtItsProbedSize)
{
    const QImage picture = GradientImage(37, 23);
    struct Case {
        const char* name;
        QByteArray bytes;
        int tolerance; // lossy formats
    };
    const Case cases[] = {
        {"photo.png", Encoded(picture, "png"), 0},
        {"photo.TIFF", Encoded(picture, "tiff"), 0},
        {"photo.tif", Encoded(picture, "tiff"), 0},
        {"photo.webp", Encoded(picture, "webp", 100), 0},
        {"photo.bmp", Encoded(picture, "bmp"), 0},
        {"photo.JPEG", MakeJpeg(picture), 8},
        // No extension the probe knows: the size is the decoded picture's.
        {"photo.pgm.data", Encoded(picture.convertToFormat(QImage::Format_Grayscale8), "pgm"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage loaded = LoadPictureFile(folder.Write(c.name, c.bytes));
        ASSERT_EQ(loaded.size(), picture.size());
        EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
        const QImage expected = QByteArray(c.name).startsWith("photo.pgm")
                                    ? picture.convertToFormat(QImage::Format_Grayscale8)
                                          .convertToFormat(QImage::Format_RGB32)
                                    : picture;
        EXPECT_LE(MaxChannelDifference(loaded, expected), c.tolerance);
    }
}

// What the open dialog offers as every picture is what the loader opens: each row of the
// formats table with a decoder here, and every other format Qt reads, loads at its size
// (Qt's readers find the format from the contents), and the probe agrees. GIF, PSD, WMF
// and EMF, which Qt writes none of here, are left to the tests of their own fixtures.
TEST_F(PictureLoaderTest, EveryFormatOfferedAsAPictureOpens)
{
    const QImage picture = GradientImage(37, 23);
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList loaded;
    for (const QString& extension : OpenedPictureExtensions()) {
        SCOPED_TRACE(extension.toStdString());
        const TPictureFormat* row = PictureFormatOfName("photo." + extension.toStdString());
        const QByteArray qtFormat =
            row ? QByteArray(row->QtFormat.data(), qsizetype(row->QtFormat.size()))
                : extension.toLatin1();
        if (!writable.contains(qtFormat))
            continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, qtFormat).write(picture)) {
            // Some writers take only some sizes (an icon set's); a table row must be written.
            EXPECT_FALSE(row) << "Qt cannot write the table's format " << qtFormat.constData();
            continue;
        }
        const QString path = folder.Write("photo." + extension, bytes);
        const QImage opened = LoadPictureFile(path);
        // An icon set's writer keeps a size of its own.
        EXPECT_EQ(opened.size(), row ? picture.size() : QImage(path).size());
        EXPECT_FALSE(opened.isNull());
        if (row && row->Probe) {
            int width = 0;
            int height = 0;
            ReadPictureSize(QFile::encodeName(path).toStdString(), width, height);
            EXPECT_EQ(QSize(width, height), picture.size());
        }
        loaded << extension;
    }
    for (const char* extension : {"bmp", "jpg", "jpeg", "png", "tif", "tiff", "webp"})
        EXPECT_TRUE(loaded.contains(QLatin1String(extension))) << extension;
}

// A name's extension picks its row in any case, from the last dot of the last path part;
// only JPEG and BMP files are dropped without the question.
TEST(PictureFormats, TheRowOfANameAndWhetherADropAsks)
{
    struct {
        const char* name;
        const char* row; // nullptr: none
        bool recognised;
    } const cases[] = {
        {"a.jpg", ".jpg", true},
        {"/p/A.JPEG", ".jpeg", true},
        {"photo.Bmp", ".bmp", true},
        {"a.jpg.png", ".png", false},
        {"scan.TIFF", ".tiff", false},
        {"a.webp", ".webp", false},
        {"folder.jpg/picture", nullptr, false},
        {"no-extension", nullptr, false},
        {"a.jpg.", nullptr, false},
        {"a.HEIC", ".heic", false},
        {"b.avif", ".avif", false},
        {"a.jxl", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureFormat* row = PictureFormatOfName(c.name);
        EXPECT_EQ(row ? std::string(row->Extension) : std::string(),
                  c.row ? std::string(c.row) : std::string());
        EXPECT_EQ(IsRecognisedPictureName(QString::fromLatin1(c.name)), c.recognised);
    }
}

TEST_F(PictureLoaderTest, GifGivesItsFirstFrame)
{
    const QImage gif = LoadPictureFile(folder.Write("anim.gif", TwoFrameGif()));
    ASSERT_EQ(gif.size(), QSize(2, 1));
    EXPECT_EQ(gif.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(gif.pixel(1, 0), qRgb(0, 255, 0));
}

// Transparency is kept with the colours as stored; an alpha channel that is opaque
// everywhere is dropped, so such a picture is cut and saved as one without it.
TEST_F(PictureLoaderTest, AlphaIsKeptOnlyWhereSomethingIsTransparent)
{
    const struct {
        const char* name;
        QRgb first;
        QRgb second;
        QImage::Format loaded;
    } cases[] = {
        {"clear.png", qRgba(10, 20, 30, 0), qRgba(200, 100, 50, 128), QImage::Format_ARGB32},
        {"one-translucent.png", qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 254),
         QImage::Format_ARGB32},
        {"opaque.png", qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 255), QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage stored(2, 1, QImage::Format_ARGB32);
        stored.setPixel(0, 0, c.first);
        stored.setPixel(1, 0, c.second);
        const QImage png = LoadPictureFile(folder.Write(c.name, Encoded(stored, "png")));
        EXPECT_EQ(png.format(), c.loaded);
        EXPECT_EQ(png.pixel(0, 0), c.first);
        EXPECT_EQ(png.pixel(1, 0), c.second);
    }
}

TEST_F(PictureLoaderTest, RefusesWhatItCannotShowAsProbed)
{
    QDir(folder.Path({})).mkdir(QStringLiteral("folder.webp"));
    struct Case {
        const char* name;
        QByteArray bytes; // not written when empty
        const char* message;
    };
    const Case cases[] = {
        {"missing.webp", {}, "を開けません"},
        {"folder.webp", {}, "を開けません"},
        {"notes.xyz", "just some words", "読み込めない形式"},
        {"cut.png", Encoded(GradientImage(40, 40), "png").left(80), "読み込めません"},
        {"huge.png", PngClaiming(40000, 40000), "画像が大きすぎます (40000 × 40000"},
        {"upside.bmp", NegativeHeightOs2Bmp(),
         "(2 × 65535 ピクセル) と読み込んだ画像のサイズ (2 × 1"},
        {"wrong.png", MakeJpeg(GradientImage(8, 8)), "PNG"},
        {"zero.gif", Bytes().Text("GIF89a").Le16(0).Le16(5).Raw({0, 0, 0}), "ゼロ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            c.bytes.isEmpty() ? folder.Path(c.name) : folder.Write(c.name, c.bytes);
        try {
            LoadPictureFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const EImagingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

// Keeps a reader that waits on one of the FIFOs from hanging the test: after a generous
// minute a writer comes and goes on each (again each second) until the watch ends, so
// the wait ends with an empty read, and Rescued() tells that it was needed.
class FifoWatch {
public:
    explicit FifoWatch(std::vector<std::string> fifos)
        : thread_([this, fifos = std::move(fifos)] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, std::chrono::seconds(60), [&] { return over_; }))
                  return;
              rescued_ = true;
              while (!done_.wait_for(lock, std::chrono::seconds(1), [&] { return over_; }))
                  for (const std::string& fifo : fifos)
                      if (const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                          fd >= 0)
                          ::close(fd);
          })
    {
    }
    ~FifoWatch()
    {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    bool Rescued() const { return rescued_; }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::atomic<bool> rescued_ = false;
    std::thread thread_;
};

// A FIFO (or any file that is not a regular one) is refused at once by every way in,
// whatever its name says, before anything waits for a writer or reads from it.
TEST_F(PictureLoaderTest, RefusesAFifoWithoutWaitingForAWriter)
{
    const std::function<void(const QString&)> loads[] = {
        [](const QString& path) { LoadPictureFile(path + ".jpg"); },
        [](const QString& path) { LoadPictureFile(path + ".bmp"); },
        [](const QString& path) { LoadPictureFile(path + ".png"); },
        [](const QString& path) { LoadPictureFile(path + ".webp"); },
        [](const QString& path) { DecodeJpegFile(path + ".jpg"); },
        [](const QString& path) { DecodeJpegRegion(path + ".jpg", QRect(0, 0, 8, 8)); },
        [](const QString& path) { LoadBmpFile(path + ".bmp"); },
    };
    std::vector<std::string> fifos;
    for (const char* extension : {".jpg", ".bmp", ".png", ".webp"}) {
        fifos.push_back(folder.StdPath("pipe") + extension);
        ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0);
    }
    int index = 0;
    for (const auto& load : loads) {
        SCOPED_TRACE(index++);
        std::string message = "no error raised";
        {
            FifoWatch watch(fifos);
            try {
                load(folder.Path("pipe"));
            } catch (const EImagingError& e) {
                message = e.what();
            }
            EXPECT_FALSE(watch.Rescued()) << "waited for a writer";
        }
        EXPECT_NE(message.find("\" を開けません。通常のファイルではありません"), std::string::npos)
            << message;
        EXPECT_EQ(message.rfind("ファイル \"" + folder.StdPath("pipe."), 0), 0u) << message;
    }
}

} // namespace
