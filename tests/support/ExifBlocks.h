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
