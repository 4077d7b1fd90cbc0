// The region a --cut or --place centre takes from a JPEG: only the part of the picture
// under the region is decoded, however large the region or far beyond the picture, and
// the banner is the one the whole upright picture gives, white beyond it.
#include "cli/CutRegion.h"
#include "core/CutGeometry.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"
#include "imaging/RectOverlap.h"
#include "tests/core/PixelHelpers.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/support/ExifBlocks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(CutRegion, DecodesOnlyThePartOfThePictureUnderTheRegion)
{
    QTemporaryDir dir;
    // 400 x 300, stored as is and turned a quarter (upright 300 x 400).
    const QByteArray jpeg = EncodeJpeg(CoordinatePicture(400, 300), 90);
    const struct {
        const char* name;
        QByteArray bytes;
    } pictures[] = {{"plain.jpg", jpeg}, {"turned.jpg", WithApp1(jpeg, ExifPayload(6))}};
    const std::vector<const char*> cases[] = {
        {"--cut", "-2147483648,0", "--from", "46000x11000", "--size", "2x2"},
        {"--cut", "0,2000000000", "--from", "46000x11000", "--size", "3x2"},
        {"--cut", "-45990,10", "--from", "46000x11000", "--size", "40x10"},
        {"--cut", "250,-30", "--from", "100x60", "--size", "50x30"},
        {"--cut", "-10000,-10000", "--from", "20400x20300", "--size", "13x9"},
        {"--cut", "-5,-5", "--size", "20x20"},
        {"--place", "centre", "--from", "41x31", "--size", "20x15"},
        {"--place", "centre", "--size", "60x40"},
        {"--place", "centre", "--from", "46000x11000", "--size", "23x11"},
    };
    for (const auto& picture : pictures) {
        const QString path = dir.filePath(QString::fromLatin1(picture.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(picture.bytes);
        file.close();
        const QImage upright = LoadPictureFile(path);
        for (const auto& arguments : cases) {
            QStringList line{QStringLiteral("bannercut")};
            for (const char* argument : arguments)
                line.append(QString::fromLatin1(argument));
            line << QStringLiteral("--out") << dir.filePath(QStringLiteral("out.png")) << path;
            SCOPED_TRACE(line.join(QLatin1Char(' ')).toStdString());
            const TCommandLine request = ParseCommandLine(line);
            ASSERT_TRUE(request.Error.isEmpty()) << request.Error.toStdString();
            const QSize region = RegionSize(request);
            const QPoint origin = request.Place == TCommandLine::TPlace::Centre
                                      ? CentredPlace(upright.size(), region)
                                      : request.Origin;
            const QRect regionRect(origin, region);
            const QImage expected = TBanner(upright, regionRect, request.Size).ToImage();
            // No pixel buffer larger than the part under the region, or the banner.
            const QRect part = RectOverlap(regionRect, upright.rect());
            const qint64 limit = 4 * std::max(qint64(part.width()) * part.height(),
                                              qint64(request.Size.width()) * request.Size.height());
            QImage cut;
            {
                const PixelByteLimit bound(limit);
                EXPECT_NO_THROW(cut = CutOfPicture(request, path).ToImage());
            }
            EXPECT_EQ(cut, expected);
        }
    }
}

} // namespace
