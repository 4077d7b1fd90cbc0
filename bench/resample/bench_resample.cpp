// Speed of ResampledRegion on the photo-like 6000 x 4000 JPEG of
// scripts/make-bench-picture.sh (BANNERCUT_BENCH_PHOTO names one made before), every side
// reading the same decoded pixels in memory and making a new picture of the target size.
// Each time is the median of 15 runs, the sides alternating, in wall and in CPU time.
//   Resample/<case>  ours with one thread and with all threads, against Qt's
//                    QImage::scaled(Qt::SmoothTransformation) on a view of the same
//                    pixels (no copy) and, when built with libvips, vips_resize with the
//                    Lanczos-3 kernel over the same memory as a plain Lanczos-3 ("gap"
//                    0, what ours computes) with one thread and with all threads
//                    (vips_concurrency_set), its operation cache off. (Its default, a
//                    box pre-shrink first, is another filter; resample_quality shows it.)
//   GridInWorkers    24 banners shared among cores + 1 workers, as save all does, each
//                    resampled by one thread or by all threads.
// The quality of each side is resample_quality's table.
#include "imaging/Resample.h"

#include "bench/resample/ResampleSides.h"
#include "bench/support/Alternating.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Photo;
using bench::QtSmooth;
#ifdef BANNERCUT_BENCH_VIPS
using bench::Vips;
#endif

using bench::kResampleCases;

std::vector<std::pair<std::string, std::vector<bench::SideTimes>>> Results;

void Resample(benchmark::State& state, const bench::TResampleCase& c)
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
BENCHMARK_CAPTURE(Resample, 3000x1000_to_1500x500, kResampleCases[0])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Resample, 6000x2000_to_600x200, kResampleCases[1])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Resample, 6000x4000_to_1500x1000, kResampleCases[2])
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A scaled grid as save all makes its pixels: 24 regions of 1500 x 500 resampled to
// 600 x 200, shared among one worker more than cores (as the batch saver has), each
// banner resampled by its worker alone or by threads of its own.
void GridInWorkers(benchmark::State& state)
{
    const QImage& photo = Photo();
    const auto grid = [&](int threads) {
        constexpr int kBanners = 24;
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w <= QThread::idealThreadCount(); ++w)
            workers.emplace_back([&] {
                for (int i; (i = next++) < kBanners;)
                    benchmark::DoNotOptimize(
                        ResampledRegion(photo, QRect((i % 6) * 900, (i / 6) * 1000, 1500, 500),
                                        {600, 200}, threads)
                            .constBits());
            });
        for (std::thread& worker : workers)
            worker.join();
    };
    const std::vector<bench::Side> sides = {
        {"each_banner_1_thread", [&] { grid(1); }},
        {"each_banner_all_threads", [&] { grid(0); }},
    };
    std::vector<bench::SideTimes> times;
    for (auto _ : state)
        times = bench::Alternate(sides);
    bench::Report(state, times);
    Results.emplace_back("grid_of_24_in_workers", times);
}
BENCHMARK(GridInWorkers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    for (const auto& [name, times] : Results)
        if (name == "grid_of_24_in_workers")
            bench::PrintRatio(name.c_str(), times[0], times[1], "speed only");
    benchmark::Shutdown();
    return 0;
}
