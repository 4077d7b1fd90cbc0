// The image libraries' warnings (libpng's under Qt's reader) never reach the terminal as
// their own English lines, in either language: a picture whose profile or Exif block
// libpng complains about is cut without a word, its profile kept.
#include "imaging/ColourProfile.h"
#include "imaging/ImageWriting.h"
#include "imaging/PictureLoader.h"
#include "tests/core/PixelHelpers.h"
#include "tests/imaging/ProfileFixtures.h"
#include "tests/support/ExifBlocks.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adobe RGB (a version 4 profile) grown by 2 bytes, the size in its header too: libpng
// refuses a length that is not a multiple of 4.
QByteArray OddLengthProfile()
{
    QByteArray profile = AdobeRgbProfile() + QByteArray(2, '\0');
    const quint32 size = quint32(profile.size());
    const char header[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return profile.replace(0, 4, QByteArray(header, 4));
}

TEST(ImageLibraryMessages, NeverReachTheTerminalAsTheirOwnLines)
{
    QTemporaryDir dir;
    const QByteArray odd = OddLengthProfile();
    QImage picture = CoordinatePicture(40, 30);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    picture.setColorSpace(ColourSpaceOfProfile(odd));
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray profile; // the banner's
    } cases[] = {
        // libpng refuses the profile (the program reads it itself) ...
        {"odd-profile.png", EncodeImage(picture, "PNG"), odd},
        // ... and calls the byte order wrong with "Exif" before the TIFF structure.
        {"exif-header.png", WithPngExif(png, ExifPayload(6), false), {}},
    };
    for (const char* locale : {"ja_JP.UTF-8", "en_US.UTF-8"})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << locale << " " << c.name);
            const QString path = dir.filePath(QString::fromLatin1(c.name));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "QT_QPA_PLATFORM"})
                environment.remove(QString::fromLatin1(name));
            environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
            program.setProcessEnvironment(environment);
            const QString out = dir.filePath(QStringLiteral("banner.png"));
            QFile::remove(out);
            program.start(QStringLiteral(BANNERCUT_BINARY),
                          {"--cut", "0,0", "--size", "20x10", "--out", out, path});
            ASSERT_TRUE(program.waitForFinished(60000));
            const QString errors = QString::fromUtf8(program.readAllStandardError());
            EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
            EXPECT_EQ(EmbeddedProfile(LoadPictureFile(out)), c.profile);
        }
}

} // namespace
