// Speed and memory of the imaging library, each as a ratio against a reference that
// differs from the measured path in nothing but what is compared. Every time is the
// median of 15 runs, the sides alternating, in wall and in CPU time. The picture is the
// photo-like 6000 x 4000 JPEG of scripts/make-bench-picture.sh (BANNERCUT_BENCH_PHOTO
// names one made before; otherwise it is made here).
//   JpegLoad      DecodeJpegFile against libjpeg-turbo's own decode loop with the same
//                 settings into picture memory allocated the same way (goal <= 1.05),
//                 and against Qt's JPEG reader.
//   HugePages     that bare decode into the picture memory against the same decode
//                 into malloc'ed memory: what the huge-page mapping saves.
//   JpegMemory    peak memory growth of loading the photo, in a child process,
//                 against the picture's 4-byte-per-pixel size (goal <= 1.3).
//   BmpLoad       LoadBmpFile on the photo saved as a 24-bit BMP against reading the
//                 file into memory (goal <= 3), and against Qt's BMP reader.
//   Probe/*       ReadPictureSize on large JPEG, TIFF and BMP files against reading
//                 the whole file; bytes_read is what the probe read.
#include "imaging/BmpCodec.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureMemory.h"
#include "imaging/PictureSize.h"

#include "bench/support/Alternating.h"
#include "bench/support/BenchPhoto.h"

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
    QString photo, tiff, bmp, largeBmp;
};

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
        f->photo = bench::BenchPhoto(f->dir);
        // The photo as a 24-bit bitmap, as Qt writes it.
        f->bmp = f->dir.filePath("photo.bmp");
        if (!DecodeJpegFile(f->photo).save(f->bmp, "BMP"))
            std::abort();

        // A 6000 x 4000 24-bit bitmap: headers, then 72 MB of pixels.
        const qint64 pixels = qint64(kWidth) * 3 * kHeight;
        QByteArray bmp = "BM" + Le(std::uint32_t(54 + pixels), 4) + Le(0, 4) + Le(54, 4) +
                         Le(40, 4) + Le(kWidth, 4) + Le(kHeight, 4) + Le(1, 2) + Le(24, 2) +
                         QByteArray(24, '\0');
        f->largeBmp = f->dir.filePath("large.bmp");
        WriteFile(f->largeBmp, bmp, 54 + pixels);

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

// libjpeg-turbo's own decode loop with the same settings as the codec (integer DCT,
// fancy upsampling, block smoothing, 4-byte pixels), into the memory it is given.
void BareLibjpegDecode(const QString& path, unsigned char* pixels)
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
    info.do_block_smoothing = TRUE;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[16];
        const JDIMENSION count =
            std::min<JDIMENSION>(16, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + (info.output_scanline + i) * stride;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    benchmark::DoNotOptimize(pixels[stride * info.output_height / 2]);
}

// Fresh picture memory of the photo's size, allocated as the codec allocates it.
void BareDecodeIntoPictureMemory(const QString& path)
{
    QImage image = NewPictureImage(kWidth, kHeight);
    BareLibjpegDecode(path, image.bits());
}

void BareDecodeIntoMalloc(const QString& path)
{
    auto* pixels = static_cast<unsigned char*>(std::malloc(std::size_t(kWidth) * kHeight * 4));
    BareLibjpegDecode(path, pixels);
    std::free(pixels);
}

QImage QtRead(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    QImage image = reader.read();
    if (image.isNull())
        std::abort();
    return image;
}

bench::SideTimes JpegLoadTimes, JpegBareTimes, HugePageTimes, MallocTimes, BmpLoadTimes,
    FileReadTimes;

void JpegLoad(benchmark::State& state)
{
    const QString path = TheFiles().photo;
    std::vector<bench::SideTimes> times;
    for (auto _ : state)
        times = bench::Alternate({
            {"ours", [&] { benchmark::DoNotOptimize(DecodeJpegFile(path).constBits()); }},
            {"bare_libjpeg", [&] { BareDecodeIntoPictureMemory(path); }},
            {"qt_reader", [&] { benchmark::DoNotOptimize(QtRead(path, "jpg").constBits()); }},
        });
    bench::Report(state, times);
    JpegLoadTimes = times[0];
    JpegBareTimes = times[1];
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
}
BENCHMARK(JpegLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void HugePages(benchmark::State& state)
{
    const QString path = TheFiles().photo;
    std::vector<bench::SideTimes> times;
    for (auto _ : state)
        times = bench::Alternate({
            {"picture_memory", [&] { BareDecodeIntoPictureMemory(path); }},
            {"malloc", [&] { BareDecodeIntoMalloc(path); }},
        });
    bench::Report(state, times);
    HugePageTimes = times[0];
    MallocTimes = times[1];
}
BENCHMARK(HugePages)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole file read into fresh memory of the same kind as the decoded picture's.
void ReadIntoFreshMemory(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        std::abort();
    const qint64 size = file.size();
    QImage memory = NewPictureImage(int((size + 4095) / 4096), 1024);
    char* data = reinterpret_cast<char*>(memory.bits());
    for (qint64 got = 0; got < size;) {
        const qint64 n = file.read(data + got, size - got);
        if (n <= 0)
            std::abort();
        got += n;
    }
    benchmark::DoNotOptimize(data[size / 2]);
}

void BmpLoad(benchmark::State& state)
{
    const QString path = TheFiles().bmp;
    QImage qt = QtRead(path, "bmp").convertToFormat(QImage::Format_RGB32);
    if (LoadBmpFile(path) != qt)
        state.SkipWithError("the pixels differ from Qt's reader");
    qt = QImage();
    std::vector<bench::SideTimes> times;
    for (auto _ : state)
        times = bench::Alternate({
            {"ours", [&] { benchmark::DoNotOptimize(LoadBmpFile(path).constBits()); }},
            {"read_file", [&] { ReadIntoFreshMemory(path); }},
            {"qt_reader", [&] { benchmark::DoNotOptimize(QtRead(path, "bmp").constBits()); }},
        });
    bench::Report(state, times);
    BmpLoadTimes = times[0];
    FileReadTimes = times[1];
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
}
BENCHMARK(BmpLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

    const std::vector<bench::SideTimes> times = bench::Alternate({
        {"probe", [&] { ReadPictureSize(name, width, height); }},
        {"whole_read", [&] { ReadWholeFile(path); }},
    });
    state.counters["bytes_read"] = double(probeBytes);
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
    state.counters["probe_wall_us"] = times[0].WallMs() * 1000;
    state.counters["whole_read_wall_ms"] = times[1].WallMs();
    state.counters["ratio_vs_whole_read"] = times[0].WallMs() / times[1].WallMs();
}
BENCHMARK_CAPTURE(Probe, jpeg, &Files::photo)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Probe, tiff, &Files::tiff)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Probe, bmp, &Files::largeBmp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // Qt's JPEG reader is a plugin
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TheFiles();
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stdout);
    if (!JpegLoadTimes.wall.empty())
        bench::PrintRatio("JPEG load against bare libjpeg-turbo, same allocation", JpegLoadTimes,
                          JpegBareTimes, "<= 1.05");
    if (!HugePageTimes.wall.empty())
        bench::PrintRatio("bare decode, huge-page picture memory against malloc", HugePageTimes,
                          MallocTimes, "below 1 is the saving");
    if (!BmpLoadTimes.wall.empty())
        bench::PrintRatio("24-bit BMP load against reading the file", BmpLoadTimes, FileReadTimes,
                          "<= 3");
    benchmark::Shutdown();
    return 0;
}
