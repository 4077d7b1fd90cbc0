// grid_limit PHOTO FOLDER COLUMNSxROWS WIDTHxHEIGHT [--sync]: the least any program can
// take for bannercut --grid on this machine. Bare libjpeg-turbo on one thread decodes the
// photo with the program's settings (integer DCT, fancy upsampling, block smoothing, into
// 4-byte pixels), then encodes each banner of the grid at the program's places (quality
// 100, 4:2:0, from the decoded rows) and writes it to FOLDER/photo_NNN.jpg; with --sync
// each file is written to a temporary, synced and renamed, as the program does. Prints
//   decode_ms encode_ms limit_ms cores
// where limit = max(decode, (decode + encode) / cores): the decode cannot be shared, the
// rest could be spread over every core at best.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// After <cstdio>: libjpeg's header uses size_t and FILE without including them.
#include <jpeglib.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

bool ReadPair(const char* text, int& a, int& b)
{
    return std::sscanf(text, "%dx%d", &a, &b) == 2 && a > 0 && b > 0;
}

void WriteFile(const std::string& path, const unsigned char* bytes, unsigned long size, bool sync)
{
    const std::string temporary = sync ? path + ".tmp" : path;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes, size) != long(size) || (sync && ::fsync(fd) != 0) ||
        ::close(fd) != 0 || (sync && ::rename(temporary.c_str(), path.c_str()) != 0)) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    int columns = 0, rows = 0, width = 0, height = 0;
    if (argc < 5 || !ReadPair(argv[3], columns, rows) || !ReadPair(argv[4], width, height)) {
        std::fprintf(stderr, "usage: grid_limit PHOTO FOLDER COLUMNSxROWS WIDTHxHEIGHT [--sync]\n");
        return 2;
    }
    const bool sync = argc > 5 && std::string(argv[5]) == "--sync";
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }

    auto start = std::chrono::steady_clock::now();
    jpeg_decompress_struct in{};
    jpeg_error_mgr inErrors{};
    in.err = jpeg_std_error(&inErrors);
    jpeg_create_decompress(&in);
    jpeg_stdio_src(&in, file);
    jpeg_read_header(&in, TRUE);
    in.out_color_space = JCS_EXT_BGRA;
    in.dct_method = JDCT_ISLOW;
    in.do_fancy_upsampling = TRUE;
    in.do_block_smoothing = TRUE;
    jpeg_start_decompress(&in);
    const int pictureWidth = int(in.output_width), pictureHeight = int(in.output_height);
    const std::size_t stride = std::size_t(pictureWidth) * 4;
    std::vector<unsigned char> pixels(stride * std::size_t(pictureHeight));
    while (in.output_scanline < in.output_height) {
        JSAMPROW row[16];
        const unsigned first = in.output_scanline;
        const unsigned count = std::min(16u, in.output_height - first);
        for (unsigned i = 0; i < count; ++i)
            row[i] = pixels.data() + (first + i) * stride;
        jpeg_read_scanlines(&in, row, count);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    std::fclose(file);
    const double decodeMs = MsSince(start);

    // The program's grid: every column but the first starts one pixel left of its
    // multiple of the step, rows likewise; the bench's banners lie inside the photo.
    const int stepX = columns > 1 ? (pictureWidth - width) / (columns - 1) : 0;
    const int stepY = rows > 1 ? (pictureHeight - height) / (rows - 1) : 0;
    const int count = columns * rows;
    const int digits = int(std::to_string(count).size());
    start = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index) {
        const int column = index % columns, row = index / columns;
        const int x = std::max(0, column * stepX - (column > 0 ? 1 : 0));
        const int y = std::max(0, row * stepY - (row > 0 ? 1 : 0));
        jpeg_compress_struct out{};
        jpeg_error_mgr outErrors{};
        out.err = jpeg_std_error(&outErrors);
        jpeg_create_compress(&out);
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&out, &bytes, &size);
        out.image_width = unsigned(width);
        out.image_height = unsigned(height);
        out.input_components = 4;
        out.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&out);
        jpeg_set_quality(&out, 100, TRUE);
        jpeg_start_compress(&out, TRUE);
        while (out.next_scanline < out.image_height) {
            JSAMPROW line = pixels.data() + std::size_t(y + int(out.next_scanline)) * stride +
                            std::size_t(x) * 4;
            jpeg_write_scanlines(&out, &line, 1);
        }
        jpeg_finish_compress(&out);
        jpeg_destroy_compress(&out);
        char name[64];
        std::snprintf(name, sizeof name, "/photo_%0*d.jpg", digits, index + 1);
        WriteFile(argv[2] + std::string(name), bytes, size, sync);
        std::free(bytes);
    }
    const double encodeMs = MsSince(start);
    const long cores = std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%.1f %.1f %.1f %ld\n", decodeMs, encodeMs,
                std::max(decodeMs, (decodeMs + encodeMs) / double(cores)), cores);
    return 0;
}
