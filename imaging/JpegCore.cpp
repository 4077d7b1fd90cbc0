#include "imaging/JpegCore.h"

#include "imaging/ExifOrientation.h"
#include "imaging/IccProfile.h"
#include "imaging/ImagingError.h"
#include "imaging/ImagingLimits.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureSize.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

EJpegFault::EJpegFault(TJpegFault fault, std::string detail, std::int64_t width,
                       std::int64_t height, std::int64_t bytes)
    : std::runtime_error(detail.empty() ? "JPEG" : detail), FFault(fault),
      FDetail(std::move(detail)), FWidth(width), FHeight(height), FBytes(bytes)
{
}

// libjpeg reports errors through a callback that must not return. Here it jumps
// back with longjmp into one of the small stage functions below, each of which
// holds the setjmp and no C++ object with a destructor, so no C++ frame is ever
// skipped and no exception crosses libjpeg's C frames. The callers own the
// libjpeg objects and turn a failed stage into an EJpegFault.

// Named rather than anonymous: the reader's state holds these types.
namespace jpegcore {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// QImage::Format_RGB32 is 0xffRRGGBB in native order: B, G, R, 0xff in memory.
constexpr J_COLOR_SPACE kRgb32ColorSpace = JCS_EXT_BGRA;
constexpr J_COLOR_SPACE kRgb32InputColorSpace = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32ColorSpace = JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kRgb32InputColorSpace = JCS_EXT_XRGB;
#endif

struct JpegErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    TJpegFault failure; // Library, Truncated, Corrupt, TooMuchWork or OutOfMemory
    // The file ran out. libjpeg then goes on as if an end marker followed; that is
    // harmless unless picture data is still needed.
    bool reachedEnd;
    unsigned scannedComponents; // one bit per component index that a scan carried
    TJpegDecodeWork* work;
    char text[JMSG_LENGTH_MAX];
};

JpegErrorManager& ErrorManagerOf(j_common_ptr info)
{
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

[[noreturn]] void Abandon(j_common_ptr info, TJpegFault failure)
{
    JpegErrorManager& error = ErrorManagerOf(info);
    error.failure = failure;
    (*info->err->format_message)(info, error.text);
    std::longjmp(error.jump, 1);
}

// libjpeg's own memory running out is that, whatever the file; any other error once
// the file has run out means it was cut short.
void OnError(j_common_ptr info)
{
    if (info->err->msg_code == JERR_OUT_OF_MEMORY)
        Abandon(info, TJpegFault::OutOfMemory);
    Abandon(info, ErrorManagerOf(info).reachedEnd ? TJpegFault::Truncated : TJpegFault::Library);
}

// Warnings that leave the picture whole.
bool IsHarmlessWarning(int code)
{
    return code == JWRN_EXTRANEOUS_DATA || code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR ||
           code == JWRN_BOGUS_ICC || code == JWRN_NOT_SEQUENTIAL;
}

std::int64_t DivideRoundingUp(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

// Counts the scan whose header libjpeg has just read, in the blocks its data
// covers: an interleaved scan goes over whole MCUs of its components, a scan of
// one component over that component's own blocks. The picture's blocks are those
// of one interleaved pass over every component, what a baseline file decodes, so
// no scan is more than one pass. A scan that would take the total past the
// budget is refused before its data is read.
void CountScan(j_decompress_ptr info, JpegErrorManager& error)
{
    int maxH = 1, maxV = 1;
    for (int i = 0; i < info->num_components; ++i) {
        const jpeg_component_info& c = info->comp_info[i];
        if (c.h_samp_factor < 1 || c.h_samp_factor > 4 || c.v_samp_factor < 1 ||
            c.v_samp_factor > 4)
            return; // libjpeg refuses the frame before any scan data is read
        maxH = std::max(maxH, c.h_samp_factor);
        maxV = std::max(maxV, c.v_samp_factor);
    }
    const std::int64_t mcusAcross =
        DivideRoundingUp(info->image_width, std::int64_t(maxH) * DCTSIZE);
    const std::int64_t mcusDown =
        DivideRoundingUp(info->image_height, std::int64_t(maxV) * DCTSIZE);
    auto ownBlocks = [&](const jpeg_component_info& c) {
        return DivideRoundingUp(std::int64_t(info->image_width) * c.h_samp_factor,
                                std::int64_t(maxH) * DCTSIZE) *
               DivideRoundingUp(std::int64_t(info->image_height) * c.v_samp_factor,
                                std::int64_t(maxV) * DCTSIZE);
    };
    auto mcuBlocks = [&](jpeg_component_info* const* components, int count) {
        std::int64_t perMcu = 0;
        for (int i = 0; i < count; ++i)
            perMcu += std::int64_t(components[i]->h_samp_factor) * components[i]->v_samp_factor;
        return mcusAcross * mcusDown * perMcu;
    };

    TJpegDecodeWork& work = *error.work;
    if (work.pictureBlocks == 0) {
        if (info->num_components == 1) {
            work.pictureBlocks = ownBlocks(info->comp_info[0]);
        } else {
            jpeg_component_info* all[MAX_COMPONENTS];
            for (int i = 0; i < info->num_components && i < MAX_COMPONENTS; ++i)
                all[i] = &info->comp_info[i];
            work.pictureBlocks = mcuBlocks(all, std::min(info->num_components, MAX_COMPONENTS));
        }
    }
    const std::int64_t blocks = info->comps_in_scan == 1
                                    ? ownBlocks(*info->cur_comp_info[0])
                                    : mcuBlocks(info->cur_comp_info, info->comps_in_scan);
    if (work.scanBlocks + blocks > kMaxJpegBlockPasses * work.pictureBlocks)
        Abandon(reinterpret_cast<j_common_ptr>(info), TJpegFault::TooMuchWork);
    work.scanBlocks += blocks;
    ++work.scans;
    for (int i = 0; i < info->comps_in_scan; ++i)
        error.scannedComponents |= 1u << info->cur_comp_info[i]->component_index;
}

// The end of file is noted: it matters only if data is still needed then. Every
// other warning means missing or damaged picture data: libjpeg would go on and
// fill the rest with grey, so decoding stops instead. Each scan is counted
// against the work budget when its header has been read.
void OnDecodeMessage(j_common_ptr info, int level)
{
    JpegErrorManager& error = ErrorManagerOf(info);
    const int code = info->err->msg_code;
    if (level < 0) {
        if (code == JWRN_JPEG_EOF)
            error.reachedEnd = true;
        else if (!IsHarmlessWarning(code))
            Abandon(info, error.reachedEnd ? TJpegFault::Truncated : TJpegFault::Corrupt);
    } else if (code == JTRC_SOS_PARAMS) {
        CountScan(reinterpret_cast<j_decompress_ptr>(info), error);
    }
}

// Whether the scans read so far hold the whole picture: every component in a
// sequential file, every coefficient down to its last bit in a progressive one.
bool EveryScanRead(const jpeg_decompress_struct& info, unsigned scannedComponents)
{
    if (!info.progressive_mode)
        return scannedComponents == (1u << info.num_components) - 1;
    for (int c = 0; c < info.num_components; ++c)
        for (int k = 0; k < DCTSIZE2; ++k)
            if (info.coef_bits[c][k] != 0)
                return false;
    return true;
}

void OnEncodeMessage(j_common_ptr, int) {}

// libjpeg's standard error manager, failing through OnError (a jump back to the
// stage's setjmp) and passing messages to emit.
jpeg_error_mgr* InstallErrorManager(JpegErrorManager& error, void (*emit)(j_common_ptr, int))
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.pub);
    manager->error_exit = OnError;
    manager->emit_message = emit;
    return manager;
}

// libjpeg's source over the picture file: reads of 64 kB at a position of its own, so
// the descriptor is shared with the size probe and nothing else moves. Like libjpeg's
// own file source, it refuses an empty file and, at the end of the file, warns and
// hands over an end marker; a skip past what the buffer holds costs no read.
struct FileSource {
    jpeg_source_mgr pub; // first, so libjpeg's pointer to it is a pointer to this
    const TPictureFile* file;
    std::int64_t position;
    JOCTET buffer[std::size_t(64) << 10];
};

FileSource& SourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<FileSource*>(info->src);
}

void StartSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info)
{
    FileSource& source = SourceOf(info);
    std::size_t got = source.file->ReadAt(source.position, source.buffer, sizeof source.buffer);
    if (got == 0) {
        if (source.position == 0)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = JOCTET(0xFF);
        source.buffer[1] = JOCTET(JPEG_EOI);
        got = 2;
    }
    source.position += std::int64_t(got);
    source.pub.next_input_byte = source.buffer;
    source.pub.bytes_in_buffer = got;
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    FileSource& source = SourceOf(info);
    if (count <= 0)
        return;
    if (std::size_t(count) <= source.pub.bytes_in_buffer) {
        source.pub.next_input_byte += count;
        source.pub.bytes_in_buffer -= std::size_t(count);
        return;
    }
    source.position += count - std::int64_t(source.pub.bytes_in_buffer);
    source.pub.bytes_in_buffer = 0;
}

void EndSource(j_decompress_ptr) {}

// The orientation tag: the first Exif APP1 segment of the file is kept (a segment holds
// at most 65533 bytes), every other APP1 segment is skipped, so a file of many costs no
// memory.
struct ExifSegment {
    JOCTET bytes[65533];
    std::size_t size;
    bool kept;
};

struct JpegDecoder {
    jpeg_decompress_struct info;
    JpegErrorManager error;
    FileSource source;
    ExifSegment exif;
};

// The next byte of the file; the source never suspends (at its end it hands over an end
// marker).
JOCTET NextByte(j_decompress_ptr info)
{
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0)
        (*source.fill_input_buffer)(info);
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

// libjpeg's processor of APP1 markers, called with the marker read: reads the segment's
// length and its payload, or skips it as libjpeg skips segments of no interest.
boolean ReadExifSegment(j_decompress_ptr info)
{
    ExifSegment& exif = reinterpret_cast<JpegDecoder*>(info)->exif;
    const unsigned high = NextByte(info);
    const long length = long(high << 8 | NextByte(info)) - 2;
    if (length <= 0)
        return TRUE;
    static constexpr JOCTET kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    long read = 0;
    if (!exif.kept) {
        // Only a segment that begins as Exif's does is kept; another is skipped from its
        // first byte that differs.
        bool matches = true;
        while (matches && read < length && read < long(sizeof kExifHeader)) {
            exif.bytes[read] = NextByte(info);
            matches = exif.bytes[read] == kExifHeader[read];
            ++read;
        }
        if (matches && read == long(sizeof kExifHeader)) {
            for (; read < length; ++read)
                exif.bytes[read] = NextByte(info);
            exif.size = std::size_t(length);
            exif.kept = true;
        }
    }
    if (read < length)
        (*info->src->skip_input_data)(info, length - read);
    return TRUE;
}

struct JpegDecoderDeleter {
    void operator()(JpegDecoder* decoder) const
    {
        jpeg_destroy_decompress(&decoder->info); // harmless on a zeroed struct
        delete decoder;
    }
};

bool ReadHeaderStage(JpegDecoder& decoder, const TPictureFile& file, TJpegDecodeWork& work)
{
    decoder.error.work = &work;
    decoder.info.err = InstallErrorManager(decoder.error, OnDecodeMessage);
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_create_decompress(&decoder.info);
    FileSource& source = decoder.source;
    source.file = &file;
    source.position = 0;
    source.pub.init_source = StartSource;
    source.pub.fill_input_buffer = FillSource;
    source.pub.skip_input_data = SkipSource;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = EndSource;
    source.pub.bytes_in_buffer = 0;
    source.pub.next_input_byte = nullptr;
    decoder.info.src = &source.pub;
    // APP2 markers are kept for the colour profile they may carry (IccProfileStage).
    jpeg_save_markers(&decoder.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_set_marker_processor(&decoder.info, JPEG_APP0 + 1, ReadExifSegment);
    jpeg_read_header(&decoder.info, TRUE);
    return true;
}

// The ICC profile of the APP2 markers saved with the header, reassembled by libjpeg;
// nothing when there is none or its chunks are missing, repeated or miscounted.
bool IccProfileStage(JpegDecoder& decoder, std::vector<unsigned char>& profile)
{
    if (setjmp(decoder.error.jump))
        return false;
    JOCTET* data = nullptr;
    unsigned size = 0;
    if (jpeg_read_icc_profile(&decoder.info, &data, &size) && data) {
        // A copy that cannot be had leaves the profile out; libjpeg's buffer goes either way.
        try {
            profile.assign(data, data + size);
        } catch (const std::bad_alloc&) {
            profile.clear();
        }
        std::free(data);
    }
    return true;
}

// The memory libjpeg keeps for the picture's coefficients while it decodes: none for
// a sequential file whose first scan carries every component, else every block of
// every component (padded to whole MCUs), 64 coefficients of 2 bytes each.
std::int64_t CoefficientBytes(const jpeg_decompress_struct& info)
{
    if (!info.progressive_mode && info.comps_in_scan >= info.num_components)
        return 0;
    std::int64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        blocks += DivideRoundingUp(c.width_in_blocks, c.h_samp_factor) * c.h_samp_factor *
                  DivideRoundingUp(c.height_in_blocks, c.v_samp_factor) * c.v_samp_factor;
    }
    return blocks * DCTSIZE2 * std::int64_t(sizeof(JCOEF));
}

// For a progressive or multi-scan file this reads every scan.
bool StartStage(JpegDecoder& decoder)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_start_decompress(&decoder.info);
    return true;
}

unsigned char Product255(unsigned a, unsigned b)
{
    return (unsigned char)((a * b + 127) / 255);
}

// Rows go straight into the image; only CMYK needs a row buffer and a
// conversion, which reads Adobe files as inverted (0 = full ink).
// The rows from the current one up to `end` (exclusive) go to pixels, stride apart.
bool ReadRowsStage(JpegDecoder& decoder, unsigned char* pixels, std::ptrdiff_t stride,
                   JSAMPLE* cmykRow, JDIMENSION end)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_decompress_struct* info = &decoder.info;
    const JDIMENSION start = info->output_scanline;
    if (!cmykRow) {
        JSAMPROW rows[16];
        while (info->output_scanline < end) {
            const JDIMENSION first = info->output_scanline;
            const JDIMENSION count = std::min<JDIMENSION>(16, end - first);
            for (JDIMENSION i = 0; i < count; ++i)
                rows[i] = pixels + static_cast<std::ptrdiff_t>(first - start + i) * stride;
            jpeg_read_scanlines(info, rows, count);
        }
        return true;
    }
    const bool inverted = info->saw_Adobe_marker;
    while (info->output_scanline < end) {
        unsigned char* out =
            pixels + static_cast<std::ptrdiff_t>(info->output_scanline - start) * stride;
        JSAMPROW row = cmykRow;
        jpeg_read_scanlines(info, &row, 1);
        for (JDIMENSION x = 0; x < info->output_width; ++x) {
            const JSAMPLE* in = cmykRow + 4 * x;
            unsigned c = in[0], m = in[1], y = in[2], k = in[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            const std::uint32_t pixel = 0xff000000u | std::uint32_t(Product255(c, k)) << 16 |
                                        std::uint32_t(Product255(m, k)) << 8 | Product255(y, k);
            std::memcpy(out + 4 * std::size_t(x), &pixel, 4);
        }
    }
    return true;
}

// Narrows the output to the columns [x, x + width), widened by libjpeg to whole iMCUs
// on the left; x and width come back as the columns actually delivered.
bool CropStage(JpegDecoder& decoder, JDIMENSION& x, JDIMENSION& width)
{
    if (setjmp(decoder.error.jump))
        return false;
    jpeg_crop_scanline(&decoder.info, &x, &width);
    return true;
}

bool SkipStage(JpegDecoder& decoder, JDIMENSION rows)
{
    if (setjmp(decoder.error.jump))
        return false;
    JDIMENSION skipped = 0;
    while (skipped < rows) {
        const JDIMENSION step = jpeg_skip_scanlines(&decoder.info, rows - skipped);
        if (step == 0)
            break; // past the last row: the reading that follows finds nothing
        skipped += step;
    }
    return true;
}

// A destination that writes straight into the caller's buffer, so the encoded bytes
// are neither copied while the buffer grows in small steps nor once more at the end.
struct OutputDestination {
    jpeg_destination_mgr pub; // first, so libjpeg's pointer to it is a pointer to this
    TJpegOutput output;
    std::size_t size; // the buffer's size
    std::size_t initialSize;
};

void GrowDestination(j_compress_ptr info, OutputDestination& destination, std::size_t size)
{
    const std::size_t used = destination.size - destination.pub.free_in_buffer;
    unsigned char* start = destination.output.Resize(destination.output.Context, size);
    if (!start)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    destination.size = size;
    destination.pub.next_output_byte = start + used;
    destination.pub.free_in_buffer = size - used;
}

void StartDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<OutputDestination*>(info->dest);
    destination.size = 0;
    destination.pub.free_in_buffer = 0;
    GrowDestination(info, destination, destination.initialSize);
}

boolean EmptyDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<OutputDestination*>(info->dest);
    // libjpeg asks only when the buffer is full.
    destination.pub.free_in_buffer = 0;
    if (destination.size > std::size_t(std::numeric_limits<std::ptrdiff_t>::max()) / 2)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    GrowDestination(info, destination, destination.size * 2);
    return TRUE;
}

void FinishDestination(j_compress_ptr info)
{
    auto& destination = *reinterpret_cast<OutputDestination*>(info->dest);
    // Shrinking keeps the bytes and never fails.
    destination.output.Resize(destination.output.Context,
                              destination.size - destination.pub.free_in_buffer);
}

struct JpegEncoder {
    jpeg_compress_struct info;
    JpegErrorManager error;
    OutputDestination destination;
};

struct JpegEncoderDeleter {
    void operator()(JpegEncoder* encoder) const
    {
        jpeg_destroy_compress(&encoder->info);
        delete encoder;
    }
};

bool EncodeStage(JpegEncoder& encoder, TJpegOutput output, const unsigned char* pixels,
                 std::ptrdiff_t stride, JDIMENSION width, JDIMENSION height,
                 const TJpegEncoding& encoding, std::string_view iccProfile)
{
    encoder.info.err = InstallErrorManager(encoder.error, OnEncodeMessage);
    if (setjmp(encoder.error.jump))
        return false;
    jpeg_create_compress(&encoder.info);
    // About one byte a pixel holds most pictures at the highest quality; the
    // buffer doubles when it does not.
    encoder.destination.pub.init_destination = StartDestination;
    encoder.destination.pub.empty_output_buffer = EmptyDestination;
    encoder.destination.pub.term_destination = FinishDestination;
    encoder.destination.output = output;
    encoder.destination.initialSize = std::size_t(
        std::clamp<std::int64_t>(std::int64_t(width) * height, 4096, std::int64_t(64) << 20));
    encoder.info.dest = &encoder.destination.pub;
    encoder.info.image_width = width;
    encoder.info.image_height = height;
    encoder.info.input_components = 4;
    encoder.info.in_color_space = kRgb32InputColorSpace;
    jpeg_set_defaults(&encoder.info);
    jpeg_set_quality(&encoder.info, std::clamp(encoding.Quality, 1, 100), TRUE);
    if (encoding.FullChroma) {
        // jpeg_set_defaults samples luma 2x2 against the chroma's 1x1.
        encoder.info.comp_info[0].h_samp_factor = 1;
        encoder.info.comp_info[0].v_samp_factor = 1;
    }
    if (encoding.OptimizeCoding)
        encoder.info.optimize_coding = TRUE;
    if (encoding.Progressive)
        jpeg_simple_progression(&encoder.info);
    jpeg_start_compress(&encoder.info, TRUE);
    if (!iccProfile.empty())
        jpeg_write_icc_profile(&encoder.info, reinterpret_cast<const JOCTET*>(iccProfile.data()),
                               static_cast<unsigned>(iccProfile.size()));
    while (encoder.info.next_scanline < height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPROW>(
            pixels + static_cast<std::ptrdiff_t>(encoder.info.next_scanline) * stride);
        jpeg_write_scanlines(&encoder.info, &row, 1);
    }
    jpeg_finish_compress(&encoder.info);
    return true;
}

[[noreturn]] void RaiseFault(const JpegDecoder& decoder)
{
    throw EJpegFault(decoder.error.failure, decoder.error.text, decoder.info.image_width,
                     decoder.info.image_height);
}

} // namespace jpegcore

using namespace jpegcore;

struct TJpegReader::TState {
    std::unique_ptr<JpegDecoder, JpegDecoderDeleter> decoder;
    bool cmyk = false;
    std::vector<unsigned char> iccProfile;
    std::vector<JSAMPLE> cmykRow;
};

TJpegReader::TJpegReader(const TPictureFile& file, TJpegDecodeWork& work) : F(new TState)
{
    int probedWidth = 0, probedHeight = 0;
    ReadJpegPictureSize(file, probedWidth, probedHeight);

    F->decoder.reset(new JpegDecoder{});
    JpegDecoder* decoder = F->decoder.get();
    if (!ReadHeaderStage(*decoder, file, work))
        RaiseFault(*decoder);
    jpeg_decompress_struct& info = decoder->info;

    const std::int64_t width = info.image_width;
    const std::int64_t height = info.image_height;
    if (width != probedWidth || height != probedHeight)
        throw EImagingError(
            SizeMismatchText(file.Name(), probedWidth, probedHeight, width, height));
    if (width * height * 4 > kMaxPictureBytes)
        throw EJpegFault(TJpegFault::TooLarge, {}, width, height);
    // The IJG library this format was built around never decoded arithmetic
    // coding; refusing it also keeps the size check below sound.
    if (info.arith_code)
        throw EJpegFault(TJpegFault::ArithmeticCoding);
    // With Huffman coding every 8x8 block of every component takes at least one
    // bit, in sequential and progressive files alike. A file smaller than that
    // cannot hold the picture it claims: refuse it before any memory is taken.
    std::int64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks +=
            std::int64_t(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    if (file.Size() < blocks / 8)
        throw EJpegFault(TJpegFault::Truncated);
    if (const std::int64_t bytes = CoefficientBytes(info); bytes > kMaxJpegCoefficientBytes)
        throw EJpegFault(TJpegFault::TooMuchMemory, {}, width, height, bytes);

    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        info.out_color_space = kRgb32ColorSpace;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        F->cmyk = true;
        break;
    default:
        throw EJpegFault(TJpegFault::UnsupportedColour);
    }
    // The profile describes the decoded pixels only when they are the file's own RGB
    // (or YCbCr) values; CMYK is converted without it, and a grey profile does not fit
    // the RGB the decoder makes. A profile that cannot be had (libjpeg out of memory) is
    // left out, never the picture. The saved APP2 markers take at most the file's size.
    if (F->cmyk || !IccProfileStage(*decoder, F->iccProfile) ||
        !IsRgbIccProfile(F->iccProfile.data(), F->iccProfile.size()))
        F->iccProfile.clear();
    info.scale_num = 1;
    info.scale_denom = 1;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.quantize_colors = FALSE;
}

TJpegReader::~TJpegReader() = default;

int TJpegReader::Width() const noexcept
{
    return int(F->decoder->info.image_width);
}

int TJpegReader::Height() const noexcept
{
    return int(F->decoder->info.image_height);
}

const std::vector<unsigned char>& TJpegReader::IccProfile() const noexcept
{
    return F->iccProfile;
}

int TJpegReader::Orientation() const noexcept
{
    const ExifSegment& exif = F->decoder->exif;
    return exif.kept ? ExifOrientation(exif.bytes, exif.size) : 1;
}

void TJpegReader::SetScale(int denominator)
{
    jpeg_decompress_struct& info = F->decoder->info;
    info.scale_num = 1;
    info.scale_denom =
        unsigned(denominator == 2 || denominator == 4 || denominator == 8 ? denominator : 1);
    jpeg_calc_output_dimensions(&info);
}

int TJpegReader::OutputWidth() const noexcept
{
    return int(F->decoder->info.output_width);
}

int TJpegReader::OutputHeight() const noexcept
{
    return int(F->decoder->info.output_height);
}

void TJpegReader::Start()
{
    if (!StartStage(*F->decoder))
        RaiseFault(*F->decoder);
    if (F->cmyk && F->cmykRow.empty()) {
        const std::size_t width = F->decoder->info.output_width;
        try {
            F->cmykRow.resize(width * 4);
        } catch (const std::bad_alloc&) {
            throw EJpegFault(TJpegFault::OutOfMemory, {}, std::int64_t(width), 1);
        }
    }
}

void TJpegReader::ReadRows(unsigned char* pixels, std::ptrdiff_t stride, unsigned end)
{
    if (!ReadRowsStage(*F->decoder, pixels, stride, F->cmyk ? F->cmykRow.data() : nullptr, end))
        RaiseFault(*F->decoder);
}

// A file that ends early is whole when its scans held every part of the picture: only
// its end marker is missing, as cameras and interrupted copies leave it. Scans missing
// at the end leave every row of a progressive picture unfinished.
void TJpegReader::CheckWhole() const
{
    const JpegDecoder& decoder = *F->decoder;
    if (decoder.error.reachedEnd && !EveryScanRead(decoder.info, decoder.error.scannedComponents))
        throw EJpegFault(TJpegFault::Truncated);
}

void TJpegReader::ReadAll(unsigned char* pixels, std::ptrdiff_t stride)
{
    ReadRows(pixels, stride, F->decoder->info.output_height);
    // jpeg_finish_decompress is not called: every row is in, and what follows the
    // last scan (trailing bytes) does not change the picture.
    CheckWhole();
}

bool TJpegReader::Streams() const noexcept
{
    return CoefficientBytes(F->decoder->info) == 0;
}

int TJpegReader::NextRow() const noexcept
{
    return int(F->decoder->info.output_scanline);
}

void TJpegReader::ReadBand(unsigned char* pixels, std::ptrdiff_t stride, int end)
{
    const unsigned last = F->decoder->info.output_height;
    ReadRows(pixels, stride, std::min(unsigned(std::max(end, 0)), last));
    if (F->decoder->info.output_scanline == last)
        CheckWhole();
}

void TJpegReader::DecodeRegion(int x, int y, int width, int height, unsigned char* pixels,
                               std::ptrdiff_t stride)
{
    jpeg_decompress_struct& info = F->decoder->info;
    // The part of the rectangle inside the picture, as [left, right) x [top, bottom).
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + width, info.image_width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + height, info.image_height);
    if (left >= right || top >= bottom)
        return;

    Start();
    // A pixel's colour depends on its neighbours (chroma upsampling, block smoothing),
    // which libjpeg replaces by copies of the edge where a crop or a skip ends. Decoding
    // two iMCUs more on every side keeps those edges away from the pixels wanted, so
    // they come out exactly as in a decode of the whole picture.
    const std::int64_t marginX = 2 * info.max_h_samp_factor * DCTSIZE;
    const std::int64_t marginY = 2 * info.max_v_samp_factor * DCTSIZE;
    const std::int64_t decodedLeft = std::max<std::int64_t>(left - marginX, 0);
    const std::int64_t decodedRight = std::min<std::int64_t>(right + marginX, info.image_width);
    const std::int64_t decodedTop = std::max<std::int64_t>(top - marginY, 0);
    JDIMENSION cropX = JDIMENSION(decodedLeft);
    JDIMENSION cropWidth = JDIMENSION(decodedRight - decodedLeft);
    if (cropWidth < info.output_width && !CropStage(*F->decoder, cropX, cropWidth))
        RaiseFault(*F->decoder);
    if (decodedTop > 0 && !SkipStage(*F->decoder, JDIMENSION(decodedTop)))
        RaiseFault(*F->decoder);

    // Rows of the decoded width, a few at a time, copied into place as they come.
    constexpr int kBandRows = 16;
    const std::size_t bandStride = std::size_t(info.output_width) * 4;
    std::vector<unsigned char> band;
    try {
        band.resize(bandStride * kBandRows);
    } catch (const std::bad_alloc&) {
        throw EJpegFault(TJpegFault::OutOfMemory, {}, info.output_width, kBandRows);
    }
    const std::size_t copyFrom = std::size_t(left - cropX) * 4;
    const std::size_t copyBytes = std::size_t(right - left) * 4;
    const std::size_t toX = std::size_t(left - x) * 4;
    for (std::int64_t row = decodedTop; row < bottom;) {
        const std::int64_t rows = std::min<std::int64_t>(kBandRows, bottom - row);
        ReadRows(band.data(), std::ptrdiff_t(bandStride), JDIMENSION(row + rows));
        for (std::int64_t i = std::max<std::int64_t>(0, top - row); i < rows; ++i)
            std::memcpy(pixels + std::ptrdiff_t(row + i - y) * stride + toX,
                        band.data() + std::size_t(i) * bandStride + copyFrom, copyBytes);
        row += rows;
    }
    // The rows below are never read: the decoder is dropped with the reader.
    CheckWhole();
}

void EncodeJpegPixels(const unsigned char* firstRow, std::ptrdiff_t stride, int width, int height,
                      const TJpegEncoding& encoding, TJpegOutput output,
                      std::string_view iccProfile)
{
    // libjpeg splits a profile into at most 255 APP2 markers.
    if (iccProfile.size() > kMaxJpegIccProfileBytes)
        throw EJpegFault(TJpegFault::Library, "ICC profile too large");
    std::unique_ptr<JpegEncoder, JpegEncoderDeleter> encoder(new JpegEncoder{});
    if (!EncodeStage(*encoder, output, firstRow, stride, static_cast<JDIMENSION>(width),
                     static_cast<JDIMENSION>(height), encoding, iccProfile))
        throw EJpegFault(TJpegFault::Library, encoder->error.text);
}
