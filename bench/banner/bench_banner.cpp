// Banner cutting benchmarks over a 6000 x 4000 picture:
//  - GridCut999: the largest grid the boxes allow (999 x 999 banners of 600 x 200)
//    cut into a banner store; reports the peak resident memory of the process.
//  - Materialise20x20: 400 banners of 600 x 200 turned into pixels, against
//    ImageMagick cropping the same 400 tiles from the same in-memory picture.
#include "BannerStore.h"
#include "CutGeometry.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <unistd.h>

#include <cstdio>
#include <string>

#ifdef BANNERCUT_WITH_MAGICK
#include <Magick++.h>
#endif

namespace {

constexpr QSize PictureSize(6000, 4000);
constexpr QSize BannerSize(600, 200);

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage image(PictureSize, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x * 7, y * 3, (x ^ y) & 0xFF);
        }
        return image;
    }();
    return picture;
}

// The process's peak with the picture made and nothing cut yet.
double BaselineRssMiB = 0;

void GridCut999(benchmark::State& state)
{
    const QImage& picture = Picture();
    int count = 0;
    for (auto _ : state) {
        TBannerStore store;
        const TGridPlan plan = PlanGrid(picture.size(), BannerSize, 999, 999);
        store.Reserve(plan.Count());
        plan.ForEachOrigin([&](QPoint origin) {
            store.Add(CutBanner(picture, origin.x(), origin.y(), BannerSize.width(),
                                BannerSize.height()));
        });
        count = store.Count();
        state.PauseTiming();
        store.Clear();
        state.ResumeTiming();
    }
    state.counters["banners"] = count;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["picture_only_MiB"] = BaselineRssMiB;
    state.counters["bytes_per_banner"] = double(sizeof(TBanner));
}
// First, so that the peak memory is this benchmark's own.
BENCHMARK(GridCut999)->Unit(benchmark::kMillisecond)->UseRealTime();

const TGridPlan& Plan20x20()
{
    static const TGridPlan plan = PlanGrid(PictureSize, BannerSize, 20, 20);
    return plan;
}

void Materialise20x20_bannercore(benchmark::State& state)
{
    const QImage& picture = Picture();
    for (auto _ : state) {
        Plan20x20().ForEachOrigin([&](QPoint origin) {
            const QImage tile =
                CutBanner(picture, origin.x(), origin.y(), BannerSize.width(), BannerSize.height())
                    .ToImage();
            benchmark::DoNotOptimize(tile.constBits());
        });
    }
    state.counters["tiles"] = double(Plan20x20().Count());
}
BENCHMARK(Materialise20x20_bannercore)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef BANNERCUT_WITH_MAGICK
// ImageMagick with `threads` worker threads (0: its own default, here one per core).
void CropTilesWithMagick(benchmark::State& state, size_t threads)
{
    const QImage& picture = Picture();
    // The same pixels, in ImageMagick's memory (the fourth byte of RGB32 is padding).
    Magick::Image image(size_t(picture.width()), size_t(picture.height()), "BGRP",
                        Magick::CharPixel, picture.constBits());
    const size_t defaultThreads = Magick::ResourceLimits::thread();
    Magick::ResourceLimits::thread(threads != 0 ? threads : defaultThreads);
    for (auto _ : state) {
        Plan20x20().ForEachOrigin([&](QPoint origin) {
            Magick::Image tile(image);
            tile.crop(Magick::Geometry(size_t(BannerSize.width()), size_t(BannerSize.height()),
                                       origin.x(), origin.y()));
            benchmark::DoNotOptimize(tile.getConstPixels(0, 0, 1, 1));
        });
    }
    state.counters["tiles"] = double(Plan20x20().Count());
    state.counters["magick_threads"] = double(Magick::ResourceLimits::thread());
    Magick::ResourceLimits::thread(defaultThreads);
}

void Materialise20x20_ImageMagick(benchmark::State& state)
{
    CropTilesWithMagick(state, 0);
}
BENCHMARK(Materialise20x20_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime();

void Materialise20x20_ImageMagick1Thread(benchmark::State& state)
{
    CropTilesWithMagick(state, 1);
}
BENCHMARK(Materialise20x20_ImageMagick1Thread)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// ImageMagick's time over bannercore's for the same tiles.
void PrintRatios(const TTimingReporter& reporter)
{
    const auto ours = reporter.RealTime("Materialise20x20_bannercore");
    if (!ours)
        return;
    for (const char* reference :
         {"Materialise20x20_ImageMagick", "Materialise20x20_ImageMagick1Thread"}) {
        if (const auto theirs = reporter.RealTime(reference))
            std::printf("400 tiles of 600 x 200 (real time): bannercore %.2f ms, %s %.2f ms, "
                        "ratio %.2f\n",
                        *ours, reference, *theirs, *theirs / *ours);
    }
}

} // namespace

int main(int argc, char** argv)
{
#ifdef BANNERCUT_WITH_MAGICK
    Magick::InitializeMagick(argv[0]);
#endif
    benchmark::Initialize(&argc, argv);
    Picture();
    BaselineRssMiB = PeakRssMiB();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TTimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
