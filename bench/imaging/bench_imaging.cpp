// Speed and memory of the imaging library, each as a ratio against a reference
// measured in the same run:
//   JpegLoad      DecodeJpegFile on a 6000 x 4000 photo against a bare libjpeg-turbo
//                 decode into a malloc'ed buffer (target <= 1.1) and against Qt's
//                 own JPEG reader (target < 1); also against the decoding alone,
//                 into memory touched before, to show what fresh memory costs.
//   JpegMemory    peak memory growth of loading that photo, in a child process,
//                 against the picture's 4-byte-per-pixel size (target <= 1.3).
//   Probe/*       ReadPictureSize on large JPEG, TIFF and BMP files against reading
//                 the whole file; bytes_read is what the probe read.
#include "BmpCodec.h"
#include "JpegCodec.h"
#include "PictureSize.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <ctime>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// The files every benchmark works on, made once.
struct Files {
    QTemporaryDir dir;
    QString photo, tiff, bmp;
};

QImage PhotographicPicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int noise = int(seed % 17) - 8;
            auto clamp = [](int v) { return std::clamp(v, 0, 255); };
            row[x] = qRgb(clamp(x * 255 / kWidth + noise), clamp(y * 255 / kHeight + noise),
                          clamp(((x / 7 + y / 5) % 256) / 2 + 64 + noise));
        }
    }
    return image;
}

void WriteFile(const QString& path, const QByteArray& head, qint64 totalSize,
               const QByteArray& tail = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(head);
    const QByteArray filler(1 << 20, '\x5a');
    while (file.size() + filler.size() <= totalSize - tail.size())
        file.write(filler);
    file.write(QByteArray(totalSize - tail.size() - file.size(), '\x5a'));
    file.write(tail);
}

QByteArray Le(std::uint32_t v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char(v >> (8 * i) & 0xff));
    return b;
}

Files& TheFiles()
{
    static Files* files = [] {
        auto* f = new Files;
        f->photo = f->dir.filePath("photo.jpg");
        SaveJpegFile(PhotographicPicture(), f->photo, 90);

        // A 6000 x 4000 24-bit bitmap: headers, then 72 MB of pixels.
        const qint64 pixels = qint64(kWidth) * 3 * kHeight;
        QByteArray bmp = "BM" + Le(std::uint32_t(54 + pixels), 4) + Le(0, 4) + Le(54, 4) +
                         Le(40, 4) + Le(kWidth, 4) + Le(kHeight, 4) + Le(1, 2) + Le(24, 2) +
                         QByteArray(24, '\0');
        f->bmp = f->dir.filePath("large.bmp");
        WriteFile(f->bmp, bmp, 54 + pixels);

        // A TIFF that keeps its directory after the pixels, as libtiff writes it.
        const std::uint32_t directory = std::uint32_t(8 + pixels);
        QByteArray ifd = Le(12, 2);
        const std::uint32_t entries[][3] = {{254, 4, 0},       {256, 3, kWidth},
                                            {257, 3, kHeight}, {258, 3, 8},
                                            {259, 3, 1},       {262, 3, 2},
                                            {273, 4, 8},       {277, 3, 3},
                                            {278, 3, kHeight}, {279, 4, std::uint32_t(pixels)},
                                            {282, 3, 72},      {283, 3, 72}};
        for (const auto& e : entries)
            ifd += Le(e[0], 2) + Le(e[1], 2) + Le(1, 4) + Le(e[2], 4);
        ifd += Le(0, 4);
        f->tiff = f->dir.filePath("large.tif");
        WriteFile(f->tiff, "II*" + QByteArray(1, '\0') + Le(directory, 4), 8 + pixels + ifd.size(),
                  ifd);
        return f;
    }();
    return *files;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU time of this thread, kernel time on its behalf (page faults) included: on
// a machine shared with other work it varies far less than wall time.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename F> double TimeOf(F&& f)
{
    const double start = ThreadSeconds();
    f();
    return ThreadSeconds() - start;
}

template <typename F> double WallTimeOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The reference: libjpeg-turbo's decode loop with the same settings as the
// codec, into one malloc'ed buffer of 4-byte pixels. Given a buffer, it decodes
// into that instead: memory already touched, so the time is the decoding alone.
void BareLibjpegDecode(const QString& path, unsigned char* reused = nullptr)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    auto* pixels =
        reused ? reused : static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION count =
            std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + (info.output_scanline + i) * stride;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels[stride * info.output_height / 2]);
    if (!reused)
        std::free(pixels);
}

// Each iteration decodes the photo three ways, in turn, so that the three share
// the machine's state; the counters compare the fastest of each, in CPU time.
void JpegLoad(benchmark::State& state)
{
    const QString path = TheFiles().photo;
    double ours = 1e9, bare = 1e9, qt = 1e9, oursWall = 1e9, bareWall = 1e9, qtWall = 1e9;
    auto measure = [](double& cpu, double& wall, auto&& decode) {
        const auto start = std::chrono::steady_clock::now();
        cpu = std::min(cpu, TimeOf(decode));
        wall = std::min(wall, Seconds(std::chrono::steady_clock::now() - start));
    };
    std::vector<unsigned char> touched(std::size_t(kWidth) * kHeight * 4, 1);
    double decodingOnly = 1e9, decodingOnlyWall = 1e9;
    for (auto _ : state) {
        measure(decodingOnly, decodingOnlyWall, [&] { BareLibjpegDecode(path, touched.data()); });
        measure(bare, bareWall, [&] { BareLibjpegDecode(path); });
        measure(ours, oursWall,
                [&] { benchmark::DoNotOptimize(DecodeJpegFile(path).constBits()); });
        measure(qt, qtWall, [&] {
            QImageReader reader(path, "jpg");
            QImage image = reader.read();
            if (image.isNull())
                std::abort();
            benchmark::DoNotOptimize(image.constBits());
        });
    }
    state.counters["ours_wall_ms"] = oursWall * 1000;
    state.counters["bare_wall_ms"] = bareWall * 1000;
    state.counters["qt_wall_ms"] = qtWall * 1000;
    state.counters["ours_ms"] = ours * 1000;
    state.counters["bare_libjpeg_ms"] = bare * 1000;
    state.counters["qt_reader_ms"] = qt * 1000;
    state.counters["decoding_only_ms"] = decodingOnly * 1000;
    state.counters["ratio_vs_bare"] = ours / bare; // target <= 1.1
    // Below 1 only if fresh pixel memory cost nothing: what the codec adds to decoding.
    state.counters["ratio_vs_decoding_only"] = ours / decodingOnly;
    state.counters["ratio_vs_qt"] = ours / qt; // target < 1
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
}
BENCHMARK(JpegLoad)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

long MaxRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak memory growth of one load, in a child process so that nothing the
// benchmark did before counts. Returns kilobytes.
template <typename Load> long PeakGrowthOfLoad(Load&& load)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        const long before = MaxRssKilobytes();
        load();
        const long growth = MaxRssKilobytes() - before;
        if (write(pipeEnds[1], &growth, sizeof growth) != sizeof growth)
            _exit(1);
        _exit(0);
    }
    long growth = -1;
    if (read(pipeEnds[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return growth;
}

void JpegMemory(benchmark::State& state)
{
    const QString path = TheFiles().photo;
    const double picture = double(kWidth) * kHeight * 4 / 1024; // kilobytes
    long ours = 0, qt = 0;
    for (auto _ : state) {
        ours =
            PeakGrowthOfLoad([&] { benchmark::DoNotOptimize(DecodeJpegFile(path).constBits()); });
        qt = PeakGrowthOfLoad([&] {
            QImageReader reader(path, "jpg");
            benchmark::DoNotOptimize(reader.read().constBits());
        });
    }
    state.counters["picture_MB"] = picture / 1024;
    state.counters["ours_growth_MB"] = double(ours) / 1024;
    state.counters["qt_growth_MB"] = double(qt) / 1024;
    state.counters["growth_ratio"] = double(ours) / picture; // target <= 1.3
}
BENCHMARK(JpegMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes this process has read through read() and pread() so far.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

void ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    std::vector<char> buffer(1 << 20);
    while (file.read(buffer.data(), qint64(buffer.size())) > 0) {
    }
}

void Probe(benchmark::State& state, QString Files::*which)
{
    const QString path = TheFiles().*which;
    const std::string name = path.toStdString();
    int width = 0, height = 0;
    for (auto _ : state) {
        ReadPictureSize(name, width, height);
        benchmark::DoNotOptimize(width);
    }
    if (width != kWidth || height != kHeight)
        state.SkipWithError("wrong size");
    const long long before = BytesReadSoFar();
    ReadPictureSize(name, width, height);
    const long long probeBytes = BytesReadSoFar() - before;

    double probe = 1e9, whole = 1e9;
    for (int i = 0; i < 3; ++i) {
        probe = std::min(probe, WallTimeOf([&] { ReadPictureSize(name, width, height); }));
        whole = std::min(whole, WallTimeOf([&] { ReadWholeFile(path); }));
    }
    state.counters["bytes_read"] = double(probeBytes);
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
    state.counters["whole_read_ms"] = whole * 1000;
    state.counters["ratio_vs_whole_read"] = probe / whole;
}
BENCHMARK_CAPTURE(Probe, jpeg, &Files::photo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Probe, tiff, &Files::tiff)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Probe, bmp, &Files::bmp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // Qt's JPEG reader is a plugin
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
