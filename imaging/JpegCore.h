#pragma once
// The JPEG decoder and encoder over libjpeg, without Qt: what the picture loader and
// the quick command line cut share. Pixels are 4 bytes each in the order of
// QImage::Format_RGB32, 0xffRRGGBB as a native 32-bit number. Failures throw
// EJpegFault, which the callers turn into their messages; the size probe's refusals
// and a picture whose probed size is not the decoder's throw EImagingError, with the
// message every other way of reading the picture gives.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TPictureFile;

// The work of a decode in 8 x 8 blocks of coefficients, as the decoder counts it
// against its budget.
struct TJpegDecodeWork {
    std::int64_t pictureBlocks = 0; // one interleaved pass over the whole picture
    std::int64_t scanBlocks = 0;    // the blocks of every scan decoded, summed
    int scans = 0;                  // scans decoded
};

enum class TJpegFault {
    Library,           // libjpeg refused the data or the work (Detail: its message)
    Truncated,         // the file ends while picture data is still needed
    Corrupt,           // damaged picture data (Detail: libjpeg's warning)
    TooMuchWork,       // the scans would decode more than the work budget
    TooLarge,          // the picture (Width x Height) is over kMaxPictureBytes
    TooMuchMemory,     // its coefficients would take Bytes, over kMaxJpegCoefficientBytes
    ArithmeticCoding,  // arithmetic coding, which is not decoded
    UnsupportedColour, // a colour space other than gray, YCbCr, RGB, CMYK, YCCK
    OutOfMemory,       // memory for the picture (Width x Height) or a row could not be had
};

class EJpegFault : public std::runtime_error {
public:
    explicit EJpegFault(TJpegFault fault, std::string detail = {}, std::int64_t width = 0,
                        std::int64_t height = 0, std::int64_t bytes = 0);
    TJpegFault Fault() const noexcept { return FFault; }
    const std::string& Detail() const noexcept { return FDetail; }
    std::int64_t Width() const noexcept { return FWidth; }
    std::int64_t Height() const noexcept { return FHeight; }
    std::int64_t Bytes() const noexcept { return FBytes; }

private:
    TJpegFault FFault;
    std::string FDetail;
    std::int64_t FWidth, FHeight, FBytes;
};

// A JPEG file with its header read and checked, set up for libjpeg's most accurate
// decode (integer DCT, fancy upsampling, block smoothing) into 4-byte pixels. CMYK and
// YCCK files that carry an Adobe marker are taken to hold inverted values. The file is
// read through `file`, which must outlive the reader.
//
// The constructor decides whether the picture is taken, before any decoding and before
// any pixel memory: the size probe's JPEG reader first (ReadJpegPictureSize, with its
// messages), then libjpeg's header, which must find the same size; then it refuses a
// picture larger than kMaxPictureBytes, arithmetic coding, a file too small to hold
// the picture it claims, one whose decode would keep more than kMaxJpegCoefficientBytes
// of coefficients, and other colour spaces. Every scan is counted into `work` (which
// must outlive the reader) and refused beyond kMaxJpegBlockPasses passes over the
// picture.
class TJpegReader {
public:
    TJpegReader(const TPictureFile& file, TJpegDecodeWork& work);
    ~TJpegReader();
    TJpegReader(const TJpegReader&) = delete;
    TJpegReader& operator=(const TJpegReader&) = delete;

    // The picture as stored.
    int Width() const noexcept;
    int Height() const noexcept;
    // The file's embedded ICC profile (APP2 markers) when it describes the decoded
    // pixels: an RGB profile in a file that is not CMYK. Empty otherwise, and for a
    // broken sequence of chunks, which never fails the decode.
    const std::vector<unsigned char>& IccProfile() const noexcept;
    // The orientation tag of the file's first Exif segment (ExifOrientation), 1 without
    // one: how the stored picture turns upright. Read with the header; the pixels the
    // reader gives stay as stored.
    int Orientation() const noexcept;

    // Before Start(): decode at 1/denominator of the stored size (1, 2, 4 or 8; libjpeg
    // scales in the inverse DCT, so a reduced decode costs a fraction of a full one). The
    // decoded size is then OutputWidth() x OutputHeight(), each side rounded up.
    void SetScale(int denominator);
    int OutputWidth() const noexcept;
    int OutputHeight() const noexcept;

    // Starts the decoder; for a progressive or multi-scan file this reads every scan.
    void Start();
    // After Start(): decodes the whole picture into rows `stride` bytes apart.
    void ReadAll(unsigned char* pixels, std::ptrdiff_t stride);

    // Whether the rows come as the file's data is read: a sequential file whose first
    // scan carries every component. A progressive or multi-scan file (libjpeg keeps all
    // of its coefficients and reads every scan at Start()) does not. Known with the header.
    bool Streams() const noexcept;
    // After Start(), instead of ReadAll(): decodes the rows from NextRow() up to `end`
    // (exclusive) into rows `stride` bytes apart, NextRow() first; the bands of rows
    // together equal ReadAll()'s picture. Reaching the last row checks the file as
    // ReadAll() does.
    int NextRow() const noexcept;
    void ReadBand(unsigned char* pixels, std::ptrdiff_t stride, int end);

    // Instead of Start() and ReadAll(): decodes the rectangle (x, y, width, height) of
    // the picture into rows `stride` bytes apart, the rectangle's top-left pixel first. Only the
    // rows down to its bottom and the columns around it are decoded; the pixels equal those of a
    // decode of the whole picture. Parts outside the picture are left as they are. The
    // rows below the rectangle are not read, so damage there goes unnoticed.
    void DecodeRegion(int x, int y, int width, int height, unsigned char* pixels,
                      std::ptrdiff_t stride);

private:
    void ReadRows(unsigned char* pixels, std::ptrdiff_t stride, unsigned end);
    void CheckWhole() const;

    struct TState;
    std::unique_ptr<TState> F;
};

// Where encoded bytes go: Resize makes the buffer `size` bytes long, keeping what it
// holds, and returns its start, or nullptr when the memory cannot be had.
struct TJpegOutput {
    void* Context;
    unsigned char* (*Resize)(void* context, std::size_t size);
};

// A TJpegOutput over any byte container with resize() and data() (std::string,
// QByteArray).
template <class Bytes> TJpegOutput JpegOutputInto(Bytes& bytes)
{
    return {&bytes, [](void* context, std::size_t size) -> unsigned char* {
                Bytes& buffer = *static_cast<Bytes*>(context);
                try {
                    buffer.resize(static_cast<decltype(buffer.size())>(size));
                } catch (const std::bad_alloc&) {
                    return nullptr;
                } catch (const std::length_error&) {
                    return nullptr;
                }
                return reinterpret_cast<unsigned char*>(buffer.data());
            }};
}

// The JPEG encoder's choices. The defaults are libjpeg's own (baseline, 4:2:0 chroma,
// standard Huffman tables) at quality 100.
struct TJpegEncoding {
    int Quality = 100;           // 1 .. 100; clamped
    bool Progressive = false;    // jpeg_simple_progression's scans
    bool OptimizeCoding = false; // Huffman tables made for the picture
    bool FullChroma = false;     // 4:4:4: the colour kept at full resolution

    friend bool operator==(const TJpegEncoding&, const TJpegEncoding&) = default;
};

// Encodes a colour JPEG (YCbCr, integer DCT) of `height` rows of `width` 4-byte pixels,
// the first at firstRow, each `stride` bytes after the one before, with the given
// choices; the fourth byte is ignored. A non-empty iccProfile is embedded in APP2
// markers. The bytes replace what the output held. Throws EJpegFault (Library), also
// for a profile over kMaxJpegIccProfileBytes.
void EncodeJpegPixels(const unsigned char* firstRow, std::ptrdiff_t stride, int width, int height,
                      const TJpegEncoding& encoding, TJpegOutput output,
                      std::string_view iccProfile = {});

// The most a JPEG's APP2 markers carry: 255 chunks of 65519 bytes.
inline constexpr std::size_t kMaxJpegIccProfileBytes = 255 * std::size_t(65519);
