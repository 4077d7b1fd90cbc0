#pragma once
// Exif blocks for the orientation tests, as a camera writes them: the APP1 payload
// "Exif", two zero bytes and a TIFF structure whose first IFD holds a Make entry and the
// orientation (tag 0x0112, SHORT, count 1), in either byte order.
#include <QByteArray>

#include <cstdint>

class TExifBytes {
public:
    explicit TExifBytes(bool bigEndian) : FBigEndian(bigEndian) {}
    TExifBytes& Raw(const QByteArray& bytes)
    {
        FData.append(bytes);
        return *this;
    }
    TExifBytes& U16(unsigned v)
    {
        const char a = char(v >> 8 & 0xff), b = char(v & 0xff);
        FData.append(FBigEndian ? a : b).append(FBigEndian ? b : a);
        return *this;
    }
    TExifBytes& U32(std::uint32_t v)
    {
        return FBigEndian ? U16(v >> 16).U16(v & 0xffff) : U16(v & 0xffff).U16(v >> 16);
    }
    // One IFD entry whose value fits its 4 bytes (a SHORT left-justified).
    TExifBytes& Entry(unsigned tag, unsigned type, std::uint32_t count, unsigned value)
    {
        U16(tag).U16(type).U32(count);
        return type == 3 ? U16(value).U16(0) : U32(value);
    }
    QByteArray Data() const { return FData; }

private:
    bool FBigEndian;
    QByteArray FData;
};

// The payload "Exif\0\0" + TIFF header; the first IFD at offset 8.
inline TExifBytes ExifStart(bool bigEndian)
{
    TExifBytes bytes(bigEndian);
    bytes.Raw(QByteArray("Exif\0\0", 6)).Raw(bigEndian ? "MM" : "II").U16(42).U32(8);
    return bytes;
}

// A whole payload with the orientation given.
inline QByteArray ExifPayload(int orientation, bool bigEndian = false)
{
    TExifBytes bytes = ExifStart(bigEndian);
    bytes.U16(2).Entry(0x010F, 2, 4, 0x0043414e).Entry(0x0112, 3, 1, unsigned(orientation)).U32(0);
    return bytes.Data();
}

// The JPEG with an APP1 segment holding the payload right after its start marker.
inline QByteArray WithApp1(const QByteArray& jpeg, const QByteArray& payload)
{
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The bare TIFF structure of a payload, as PNG's eXIf and WebP's EXIF chunks hold it.
inline QByteArray TiffOfPayload(const QByteArray& payload)
{
    return payload.mid(6);
}

// A PNG with an eXIf chunk holding `block`: right after its IHDR chunk (the first 33
// bytes), or just before IEND (the last 12 bytes), past the pixels.
inline QByteArray WithPngExif(const QByteArray& png, const QByteArray& block, bool afterPixels)
{
    const auto big32 = [](std::uint32_t v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    const QByteArray typed = QByteArray("eXIf") + block;
    // The chunk's CRC-32 over its type and data (the one PNG and zlib use).
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : typed) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    const QByteArray chunk = big32(std::uint32_t(block.size())) + typed + big32(~crc);
    const qsizetype at = afterPixels ? png.size() - 12 : 33;
    return png.left(at) + chunk + png.mid(at);
}

// A simple WebP file (RIFF, WEBP, one VP8 or VP8L chunk) of a width x height picture
// made extended (a VP8X chunk first) with an EXIF chunk holding `block` after its pixels.
inline QByteArray WithWebpExif(const QByteArray& webp, int width, int height,
                               const QByteArray& block)
{
    const auto little = [](std::uint32_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char(v >> (8 * i)));
        return out;
    };
    constexpr char kExifFlag = 0x08;
    const QByteArray extended = QByteArray("VP8X") + little(10, 4) + kExifFlag +
                                QByteArray(3, '\0') + little(std::uint32_t(width - 1), 3) +
                                little(std::uint32_t(height - 1), 3);
    QByteArray exif = QByteArray("EXIF") + little(std::uint32_t(block.size()), 4) + block;
    if (block.size() % 2 != 0)
        exif.append('\0');
    const QByteArray chunks = QByteArray("WEBP") + extended + webp.mid(12) + exif;
    return QByteArray("RIFF") + little(std::uint32_t(chunks.size()), 4) + chunks;
}
