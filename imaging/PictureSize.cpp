#include "imaging/PictureSize.h"

#include "i18n/Language.h"
#include "imaging/ImagingError.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureFormats.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Reads of a picture file's header. Reads go through a buffer that starts small and
// doubles with each refill up to a limit: a reader that looks at a few fields costs one
// system read of a few kilobytes, and a walk over a long chain of segments costs one
// read per megabyte, not one per segment. A read of bytes the file does not hold fails
// instead of delivering anything.
class HeaderFile {
public:
    explicit HeaderFile(const TPictureFile& file) : file_(file), size_(file.Size()) {}

    std::int64_t Size() const { return size_; }

    // Copies the count bytes at pos into out; false when the file does not hold them.
    bool ReadAt(std::int64_t pos, std::uint8_t* out, std::size_t count)
    {
        const std::uint64_t offset = static_cast<std::uint64_t>(pos - bufferStart_);
        if (pos >= bufferStart_ && offset + count <= bufferLength_) {
            std::memcpy(out, buffer_.data() + offset, count);
            return true;
        }
        return Refill(pos, out, count);
    }

private:
    static constexpr std::size_t kFirstBuffer = 4096;
    static constexpr std::size_t kLargestBuffer = std::size_t(1) << 20;

    bool Refill(std::int64_t pos, std::uint8_t* out, std::size_t count)
    {
        if (pos < 0 || pos > size_ || static_cast<std::int64_t>(count) > size_ - pos)
            return false;
        const std::size_t capacity =
            std::min(kLargestBuffer, std::max(kFirstBuffer, 2 * buffer_.size()));
        if (count > capacity)
            return file_.ReadAt(pos, out, count) == count;
        buffer_.resize(capacity);
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::int64_t>(capacity, size_ - pos));
        bufferStart_ = pos;
        bufferLength_ = file_.ReadAt(pos, buffer_.data(), wanted);
        if (bufferLength_ < count)
            return false;
        std::memcpy(out, buffer_.data(), count);
        return true;
    }

    const TPictureFile& file_;
    std::int64_t size_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
};

std::uint16_t Word16LE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint16_t Word16BE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
std::uint32_t Word32LE(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint32_t Word32BE(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}
// Two's complement reinterpretation (well defined since C++20).
std::int32_t Signed32(std::uint32_t v)
{
    return static_cast<std::int32_t>(v);
}
std::int16_t Signed16(std::uint16_t v)
{
    return static_cast<std::int16_t>(v);
}

[[noreturn]] void RaiseInvalidPicture(const std::string& fileName, const char* kind)
{
    throw EImagingError(
        Filled(InLanguage("%1 \r\n不正な %2 ファイルです。", "%1 \r\nNot a valid %2 file."),
               {fileName, kind}));
}

[[noreturn]] void RaiseSizeReadFailure(const std::string& fileName)
{
    throw EImagingError(
        fileName + " \r\n" +
        InLanguage("サイズの取得に失敗しました。", "The picture's size could not be read."));
}

[[noreturn]] void RaiseUnsupportedFile(const std::string& fileName)
{
    throw EImagingError(
        Filled(InLanguage("%1\r\nには対応していません。 対応しているファイルは\r\n%2 のみです。",
                          "%1\r\nis not supported. The supported files are\r\n%2 only."),
               {fileName, ProbedExtensionList()}));
}

[[noreturn]] void RaiseZeroSize(const std::string& fileName)
{
    throw EImagingError(fileName + "\r\n" +
                        InLanguage("画像サイズがゼロです。", "The picture's size is zero."));
}

// XOR of the first ten little-endian words of the 22-byte placeable WMF header.
std::uint16_t WmfChecksum(const std::uint8_t* header)
{
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= Word16LE(header + 2 * i);
    return sum;
}

// The value of a TIFF directory entry whose field type is SHORT or LONG; any
// other type leaves the value as it was.
void ReadTiffTagValue(const std::uint8_t* entry, bool littleEndian, int& value)
{
    const std::uint16_t type = littleEndian ? Word16LE(entry + 2) : Word16BE(entry + 2);
    const std::uint8_t* field = entry + 8;
    if (type == 3)
        value = littleEndian ? Word16LE(field) : Word16BE(field);
    else if (type == 4)
        value = Signed32(littleEndian ? Word32LE(field) : Word32BE(field));
}

} // namespace

bool ReadBmpSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[26];
    if (!file.ReadAt(0, h, 18) || h[0] != 'B' || h[1] != 'M')
        RaiseInvalidPicture(FileName, "BMP");
    const std::uint32_t headerSize = Word32LE(h + 14);
    if (headerSize == 12) {
        // OS/2 core header: 16-bit unsigned width and height.
        if (!file.ReadAt(18, h + 18, 4))
            RaiseInvalidPicture(FileName, "BMP");
        Width = Word16LE(h + 18);
        Height = Word16LE(h + 20);
    } else if (headerSize > 12) {
        if (!file.ReadAt(18, h + 18, 8))
            RaiseInvalidPicture(FileName, "BMP");
        const std::int32_t storedHeight = Signed32(Word32LE(h + 22));
        // A negative height marks a top-down bitmap; the lowest value has no
        // positive counterpart and cannot be a real height.
        if (storedHeight == std::numeric_limits<std::int32_t>::min())
            RaiseInvalidPicture(FileName, "BMP");
        Width = Signed32(Word32LE(h + 18));
        Height = storedHeight < 0 ? -storedHeight : storedHeight;
    } else {
        RaiseInvalidPicture(FileName, "BMP");
    }
    return true;
}

bool ReadJpegSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    const std::int64_t size = file.Size();
    std::uint8_t b[4];
    if (!file.ReadAt(0, b, 2) || Word16BE(b) != 0xFFD8)
        RaiseInvalidPicture(FileName, "JPG");
    // The walk reads the markers as libjpeg does: bytes other than 0xFF before a marker
    // are skipped (libjpeg warns and goes on), as are fill bytes (any number of 0xFF)
    // and a stuffed 0xFF 0x00; restart and TEM markers stand alone, and every other
    // marker but a frame header or the end of image is taken to carry a length.
    std::int64_t pos = 2;
    for (;;) {
        // Marker and segment length in one read. Fewer than four bytes left at a
        // marker is invalid whatever the marker: a frame header needs more, the
        // end of image is invalid anyway, and a length would reach past the end.
        if (!file.ReadAt(pos, b, 4))
            RaiseInvalidPicture(FileName, "JPG");
        if (b[0] != 0xFF || b[1] == 0xFF || b[1] == 0x00) {
            ++pos; // not yet at a marker's code
            continue;
        }
        const unsigned marker = Word16BE(b);
        pos += 2;
        const bool frameHeader = marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 &&
                                 marker != 0xFFC8 && marker != 0xFFCC;
        if (frameHeader) {
            // Skip the segment length and the sample precision.
            if (!file.ReadAt(pos + 3, b, 4))
                RaiseInvalidPicture(FileName, "JPG");
            Height = Word16BE(b);
            Width = Word16BE(b + 2);
            return true;
        }
        if (marker == 0xFFD9 || pos >= size - 1)
            RaiseInvalidPicture(FileName, "JPG");
        if (marker == 0xFF01 || (marker >= 0xFFD0 && marker <= 0xFFD7))
            continue;
        // A length below 2 moves back; with the four bytes just read every pass
        // still advances by at least two, so the walk ends.
        pos += 2 + (static_cast<std::int64_t>(Word16BE(b + 2)) - 2);
        if (pos >= size - 1)
            RaiseInvalidPicture(FileName, "JPG");
    }
}

bool ReadWmfSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[22];
    if (!file.ReadAt(0, h, sizeof h) || Word32LE(h) != 0x9AC6CDD7u ||
        WmfChecksum(h) != Word16LE(h + 20))
        RaiseInvalidPicture(FileName, "WMF");
    Width = Signed16(Word16LE(h + 10));
    Height = Signed16(Word16LE(h + 12));
    return true;
}

bool ReadEmfSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[44];
    if (!file.ReadAt(0, h, sizeof h) || Word32LE(h) != 1 || std::memcmp(h + 40, " EMF", 4) != 0)
        RaiseInvalidPicture(FileName, "EMF");
    // The bounds are inclusive, so the size is right and bottom plus one; a bound
    // at the top of the 32-bit range leaves no room for that.
    const std::int64_t right = Signed32(Word32LE(h + 16));
    const std::int64_t bottom = Signed32(Word32LE(h + 20));
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    if (right + 1 > largest || bottom + 1 > largest)
        RaiseInvalidPicture(FileName, "EMF");
    Width = static_cast<int>(right + 1);
    Height = static_cast<int>(bottom + 1);
    return true;
}

bool ReadGifSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[10];
    if (!file.ReadAt(0, h, sizeof h) || std::memcmp(h, "GIF", 3) != 0 ||
        (std::memcmp(h + 3, "87a", 3) != 0 && std::memcmp(h + 3, "89a", 3) != 0))
        RaiseInvalidPicture(FileName, "GIF");
    Width = Word16LE(h + 6);
    Height = Word16LE(h + 8);
    return true;
}

bool ReadPngSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[24];
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!file.ReadAt(0, h, 8) || std::memcmp(h, signature, 8) != 0)
        RaiseInvalidPicture(FileName, "PNG");
    // The first chunk must be the image header; its length field is not looked at.
    if (!file.ReadAt(8, h + 8, 16) || std::memcmp(h + 12, "IHDR", 4) != 0)
        RaiseInvalidPicture(FileName, "PNG");
    Width = Signed32(Word32BE(h + 16));
    Height = Signed32(Word32BE(h + 20));
    return true;
}

bool ReadPsdSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[22];
    if (!file.ReadAt(0, h, sizeof h) || std::memcmp(h, "8BPS", 4) != 0 || Word16BE(h + 4) != 1)
        RaiseInvalidPicture(FileName, "PSD");
    Height = Signed32(Word32BE(h + 14));
    Width = Signed32(Word32BE(h + 18));
    return true;
}

bool ReadTiffSize(const TPictureFile& File, int& Width, int& Height)
{
    const std::string& FileName = File.Name();
    HeaderFile file(File);
    std::uint8_t h[12];
    if (!file.ReadAt(0, h, 8))
        RaiseInvalidPicture(FileName, "TIF");
    bool littleEndian;
    if (h[0] == 'I' && h[1] == 'I' && h[2] == 0x2A && h[3] == 0)
        littleEndian = true;
    else if (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 0x2A)
        littleEndian = false;
    else
        RaiseInvalidPicture(FileName, "TIF");

    // Only the first directory is read.
    const std::int64_t directory = littleEndian ? Word32LE(h + 4) : Word32BE(h + 4);
    if (!file.ReadAt(directory, h, 2))
        RaiseInvalidPicture(FileName, "TIF");
    const unsigned entries = littleEndian ? Word16LE(h) : Word16BE(h);

    // Entries are read one by one, so a count that claims more entries than the
    // file holds matters only when the walk reaches one that is not there. Width
    // and length each count once, whatever their type; a repeated tag counts again.
    int wanted = 2;
    for (unsigned i = 0; i < entries; ++i) {
        if (!file.ReadAt(directory + 2 + 12 * static_cast<std::int64_t>(i), h, 12))
            RaiseInvalidPicture(FileName, "TIF");
        const unsigned tag = littleEndian ? Word16LE(h) : Word16BE(h);
        if (tag != 256 && tag != 257)
            continue;
        ReadTiffTagValue(h, littleEndian, tag == 256 ? Width : Height);
        if (--wanted == 0)
            return true;
    }
    RaiseSizeReadFailure(FileName);
}

namespace {

// The reader for a file's extension; an unknown one is reported without opening the file.
TSizeReader ReaderFor(const std::string& fileName)
{
    const TPictureFormat* format = PictureFormatOfName(fileName);
    if (!format || !format->Probe)
        RaiseUnsupportedFile(fileName);
    return format->Probe;
}

bool ReadNonZeroSize(TSizeReader reader, const TPictureFile& file, int& width, int& height)
{
    reader(file, width, height);
    if (width == 0 || height == 0)
        RaiseZeroSize(file.Name());
    return true;
}

} // namespace

bool ReadPictureSize(const TPictureFile& File, int& Width, int& Height)
{
    return ReadNonZeroSize(ReaderFor(File.Name()), File, Width, Height);
}

bool ReadPictureSize(const std::string& FileName, int& Width, int& Height)
{
    const TSizeReader reader = ReaderFor(FileName);
    const TPictureFile file(FileName);
    return ReadNonZeroSize(reader, file, Width, Height);
}

void ReadJpegPictureSize(const TPictureFile& File, int& Width, int& Height)
{
    ReadNonZeroSize(ReadJpegSize, File, Width, Height);
}
