#include "tests/imaging/ProfileFixtures.h"

#include <QColorSpace>
#include <QFile>

#include <gtest/gtest.h>

QByteArray AdobeRgbProfile()
{
    QFile file(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "colord-data is not installed";
    return file.readAll();
}

QByteArray DisplayP3Profile()
{
    return QColorSpace(QColorSpace::DisplayP3).iccProfile();
}

QByteArray UnreadableRgbProfile()
{
    QByteArray profile = AdobeRgbProfile();
    const qsizetype tag = profile.indexOf("rXYZ", 128);
    EXPECT_GT(tag, 0);
    profile.replace(tag, 4, "rXYy");
    return profile;
}

QByteArray GrayHeaderProfile()
{
    QByteArray profile = AdobeRgbProfile();
    profile.replace(16, 4, "GRAY");
    return profile;
}

std::vector<TIccChunk> IccChunks(const QByteArray& profile, int size)
{
    std::vector<TIccChunk> chunks;
    const int count = int((profile.size() + size - 1) / size);
    for (int i = 0; i < count; ++i)
        chunks.push_back({i + 1, count, profile.mid(qsizetype(i) * size, size)});
    return chunks;
}

QByteArray WithIccChunks(const QByteArray& jpeg, const std::vector<TIccChunk>& chunks)
{
    QByteArray segments;
    for (const TIccChunk& chunk : chunks) {
        const int length = 2 + 12 + 2 + int(chunk.Data.size());
        segments += QByteArray("\xFF\xE2", 2);
        segments += char(length >> 8);
        segments += char(length & 0xff);
        segments += QByteArray("ICC_PROFILE", 12); // with its terminating zero
        segments += char(chunk.Sequence);
        segments += char(chunk.Count);
        segments += chunk.Data;
    }
    QByteArray tagged = jpeg;
    tagged.insert(2, segments);
    return tagged;
}

QImage ColourfulImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / std::max(width - 1, 1), y * 255 / std::max(height - 1, 1),
                                (x * 7 + y * 13) & 255));
    return image;
}

QImage Untagged(QImage image)
{
    image.setColorSpace(QColorSpace());
    return image;
}
