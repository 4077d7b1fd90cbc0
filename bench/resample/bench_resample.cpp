// Speed of ResampledRegion on the photo-like 6000 x 4000 JPEG of
// scripts/make-bench-picture.sh (BANNERCUT_BENCH_PHOTO names one made before), every side
// reading the same decoded pixels in memory and making a new picture of the target size.
// Each time is the median of 15 runs, the sides alternating, in wall and in CPU time.
//   Resample/<case>  ours with one thread and with all threads, against Qt's
//                    QImage::scaled(Qt::SmoothTransformation) on a view of the same
//                    pixels (no copy) and, when built with libvips, vips_resize with the
//                    Lanczos-3 kernel over the same memory: once as a plain Lanczos-3
//                    ("gap" 0, what ours computes) with one thread and with all
//                    threads (vips_concurrency_set), and once with its default box
//                    pre-shrink and all threads; its operation cache off.
// After the tables, the quality of each on a zone plate: mean and largest difference per
// channel against a double-precision Lanczos-3 (tests/imaging/LanczosReference.h).
#include "imaging/JpegCodec.h"
#include "imaging/Resample.h"

#include "bench/support/Alternating.h"
#include "bench/support/BenchPhoto.h"
#include "tests/imaging/LanczosReference.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef BANNERCUT_BENCH_VIPS
#include <vips/vips.h>
#endif

namespace {

const QImage& Photo()
{
    static const QImage photo = [] {
        const QTemporaryDir folder;
        return DecodeJpegFile(bench::BenchPhoto(folder));
    }();
    return photo;
}

// The region's pixels as a QImage of their own that shares the picture's memory.
QImage View(const QImage& picture, const QRect& region)
{
    return QImage(picture.constBits() + qsizetype(region.top()) * picture.bytesPerLine() +
                      qsizetype(region.left()) * 4,
                  region.width(), region.height(), picture.bytesPerLine(), picture.format());
}

QImage QtSmooth(const QImage& picture, const QRect& region, const QSize& target)
{
    return View(picture, region).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

#ifdef BANNERCUT_BENCH_VIPS
// vips_resize of the region to the target over the picture's memory; gap 0 is a plain
// Lanczos-3, a negative gap keeps vips's default box pre-shrink.
QImage Vips(const QImage& picture, const QRect& region, const QSize& target, double gap,
            int threads)
{
    // Read by every new pipeline; the operation cache is off (main), so nothing is reused.
    vips_concurrency_set(threads);
    VipsImage* whole =
        vips_image_new_from_memory(picture.constBits(), std::size_t(picture.sizeInBytes()),
                                   picture.width(), picture.height(), 4, VIPS_FORMAT_UCHAR);
    VipsImage* area = nullptr;
    VipsImage* out = nullptr;
    QImage result;
    if (vips_extract_area(whole, &area, region.left(), region.top(), region.width(),
                          region.height(), nullptr) == 0) {
        const double hscale = double(target.width()) / region.width();
        const double vscale = double(target.height()) / region.height();
        const int status = gap < 0 ? vips_resize(area, &out, hscale, "vscale", vscale, "kernel",
                                                 VIPS_KERNEL_LANCZOS3, nullptr)
                                   : vips_resize(area, &out, hscale, "vscale", vscale, "kernel",
                                                 VIPS_KERNEL_LANCZOS3, "gap", gap, nullptr);
        if (status == 0) {
            std::size_t size = 0;
            void* pixels = vips_image_write_to_memory(out, &size);
            if (pixels) {
                result = QImage(vips_image_get_width(out), vips_image_get_height(out),
                                QImage::Format_RGB32);
                for (int y = 0; y < result.height(); ++y)
                    std::memcpy(result.scanLine(y),
                                static_cast<const char*>(pixels) +
                                    std::size_t(y) * std::size_t(result.width()) * 4,
                                std::size_t(result.width()) * 4);
                g_free(pixels);
            }
        }
    }
    if (out)
        g_object_unref(out);
    if (area)
        g_object_unref(area);
    g_object_unref(whole);
    return result;
}
#endif

struct TCase {
    const char* name;
    QRect region;
    QSize target;
};

const TCase kCases[] = {
    {"3000x1000_to_1500x500", {1500, 1500, 3000, 1000}, {1500, 500}},
    {"6000x2000_to_600x200", {0, 1000, 6000, 2000}, {600, 200}},
    {"6000x4000_to_1500x1000", {0, 0, 6000, 4000}, {1500, 1000}},
};

std::vector<std::pair<std::string, std::vector<bench::SideTimes>>> Results;

void Resample(benchmark::State& state, const TCase& c)
{
    const QImage& photo = Photo();
    const int all = QThread::idealThreadCount();
    std::vector<bench::Side> sides = {
        {"ours_1_thread",
         [&] {
             benchmark::DoNotOptimize(ResampledRegion(photo, c.region, c.target, 1).constBits());
         }},
#ifdef BANNERCUT_BENCH_VIPS
        {"vips_lanczos3_1_thread",
         [&] { benchmark::DoNotOptimize(Vips(photo, c.region, c.target, 0, 1).constBits()); }},
#endif
        {"ours_all_threads",
         [&] {
             benchmark::DoNotOptimize(ResampledRegion(photo, c.region, c.target, all).constBits());
         }},
#ifdef BANNERCUT_BENCH_VIPS
        {"vips_lanczos3_all_threads",
         [&] { benchmark::DoNotOptimize(Vips(photo, c.region, c.target, 0, all).constBits()); }},
#endif
        {"qt_smooth",
         [&] { benchmark::DoNotOptimize(QtSmooth(photo, c.region, c.target).constBits()); }},
    };
    std::vector<bench::SideTimes> times;
    for (auto _ : state)
        times = bench::Alternate(sides);
    bench::Report(state, times);
    Results.emplace_back(c.name, times);
}
BENCHMARK_CAPTURE(Resample, 3000x1000_to_1500x500, kCases[0])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Resample, 6000x2000_to_600x200, kCases[1])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Resample, 6000x4000_to_1500x1000, kCases[2])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void PrintQuality()
{
    namespace ref = lanczos_reference;
    const QImage zone = ref::ZonePlate(2400, 800);
    const struct {
        const char* name;
        QRect region;
        QSize target;
    } cases[] = {
        {"zone plate 2400x800 -> 1500x500", zone.rect(), {1500, 500}},
        {"zone plate 1200x400 -> 120x40", {600, 200, 1200, 400}, {120, 40}},
        {"zone plate 100x50 -> 300x150", {1150, 380, 100, 50}, {300, 150}},
    };
    for (const auto& c : cases) {
        const std::vector<double> reference = ref::Resampled(zone, c.region, c.target);
        auto line = [&](const char* who, const QImage& image) {
            if (image.size() != c.target) {
                std::printf("  %-24s size %dx%d, not compared\n", who, image.width(),
                            image.height());
                return;
            }
            const ref::TDifference d = ref::Difference(image, reference);
            std::printf("  %-24s mean %.3f, max %d levels\n", who, d.FMean, d.FMax);
        };
        std::printf("%s, against the double-precision Lanczos-3:\n", c.name);
        line("ours", ResampledRegion(zone, c.region, c.target));
        line("qt smooth", QtSmooth(zone, c.region, c.target));
#ifdef BANNERCUT_BENCH_VIPS
        line("vips lanczos3 (gap 0)", Vips(zone, c.region, c.target, 0, 1));
        line("vips default", Vips(zone, c.region, c.target, -1, 1));
#endif
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef BANNERCUT_BENCH_VIPS
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_cache_set_max(0);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Photo();
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stdout);
    // The goal: ours against vips's plain Lanczos-3 at the same thread count.
    for (const auto& [name, times] : Results)
        for (const bench::SideTimes& ours : times)
            for (const bench::SideTimes& vips : times)
                if (ours.name.starts_with("ours") &&
                    vips.name == "vips_lanczos3" + ours.name.substr(4))
                    bench::PrintRatio(name.c_str(), ours, vips, "at most 1");
    PrintQuality();
    benchmark::Shutdown();
    return 0;
}
