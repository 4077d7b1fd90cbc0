#include "imaging/ColourProfile.h"

#include "imaging/IccProfile.h"
#include "imaging/PictureFile.h"

#include <zlib.h>

#include <algorithm>

namespace {

bool IsRgbProfile(const QByteArray& icc)
{
    return IsRgbIccProfile(reinterpret_cast<const unsigned char*>(icc.constData()),
                           std::size_t(icc.size()));
}

} // namespace

QColorSpace ColourSpaceOfProfile(const QByteArray& icc)
{
    if (!IsRgbProfile(icc))
        return {};
    return QColorSpace::fromIccProfile(icc);
}

QColorSpace KeptColourSpace(const QColorSpace& space)
{
    return ColourSpaceOfProfile(space.iccProfile());
}

QByteArray ReadPngIccProfile(const TPictureFile& file)
{
    const std::optional<TChunkPlace> place = FindPngIccChunk(file);
    // A deflated stream holds at most about 1032 bytes for each byte it takes.
    if (!place || place->Length > std::uint32_t(kMaxIccProfileBytes))
        return {};
    QByteArray chunk(qsizetype(place->Length), Qt::Uninitialized);
    if (file.ReadAt(place->Offset, chunk.data(), std::size_t(chunk.size())) !=
        std::size_t(chunk.size()))
        return {};
    // A name of 1 to 79 bytes, its terminating zero, the compression method (0: zlib).
    const qsizetype nameEnd = chunk.indexOf('\0');
    if (nameEnd < 1 || nameEnd > 79 || nameEnd + 1 >= chunk.size() || chunk[nameEnd + 1] != 0)
        return {};
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    QByteArray profile;
    stream.next_in = reinterpret_cast<Bytef*>(chunk.data() + nameEnd + 2);
    stream.avail_in = uInt(chunk.size() - nameEnd - 2);
    int result = Z_OK;
    while (result == Z_OK) {
        const qsizetype done = profile.size();
        const qsizetype room =
            std::min<qsizetype>(std::max<qsizetype>(done, 1 << 16), kMaxIccProfileBytes + 1 - done);
        if (room <= 0)
            break;
        profile.resize(done + room);
        stream.next_out = reinterpret_cast<Bytef*>(profile.data() + done);
        stream.avail_out = uInt(room);
        result = inflate(&stream, Z_NO_FLUSH);
        profile.resize(done + room - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};
    return profile;
}

QByteArray EmbeddedProfile(const QImage& image)
{
    const QByteArray icc = image.colorSpace().iccProfile();
    return IsRgbProfile(icc) ? icc : QByteArray();
}

QImage ConvertedToSrgb(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (EmbeddedProfile(image).isEmpty() || space == QColorSpace(QColorSpace::SRgb)) {
        QImage untagged = image;
        untagged.setColorSpace(QColorSpace());
        return untagged;
    }
    if (!space.isValid())
        return image;
    QImage converted = image.convertedToColorSpace(QColorSpace::SRgb);
    converted.setColorSpace(QColorSpace());
    return converted;
}
