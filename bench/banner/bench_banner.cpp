// Banner cutting benchmarks over a 6000 x 4000 picture:
//  - GridCut999: the largest grid the boxes allow (999 x 999 banners of 600 x 200)
//    cut into a banner store; reports how much the process's peak resident memory
//    grew over the cut alone.
//  - Materialise20x20: 400 banners of 600 x 200 turned into pixels.
// Comparisons with ImageMagick measure the whole job a user does (cut, encode, write
// the files) and live with the batch save's benchmark.
#include "core/BannerStore.h"
#include "core/CutGeometry.h"

#include "bench/banner/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr QSize kPictureSize(6000, 4000);
constexpr QSize kBannerSize(600, 200);

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage image(kPictureSize, QImage::Format_RGB32);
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
        const TGridPlan plan = PlanGrid(picture.size(), kBannerSize, 999, 999);
        store.Reserve(plan.Count());
        plan.ForEachOrigin([&](QPoint origin) {
            store.Add(CutBanner(picture, origin.x(), origin.y(), kBannerSize.width(),
                                kBannerSize.height()));
        });
        count = store.Count();
        state.PauseTiming();
        store.Clear();
        state.ResumeTiming();
    }
    state.counters["banners"] = count;
    // The picture was made before; only the store and its banners count.
    state.counters["grid_peak_growth_MiB"] = PeakRssMiB() - BaselineRssMiB;
    state.counters["bytes_per_banner"] = double(sizeof(TBanner));
}
// First, so that the peak memory is this benchmark's own.
BENCHMARK(GridCut999)->Unit(benchmark::kMillisecond)->UseRealTime();

const TGridPlan& Plan20x20()
{
    static const TGridPlan plan = PlanGrid(kPictureSize, kBannerSize, 20, 20);
    return plan;
}

void Materialise20x20_bannercore(benchmark::State& state)
{
    const QImage& picture = Picture();
    for (auto _ : state) {
        Plan20x20().ForEachOrigin([&](QPoint origin) {
            const QImage tile = CutBanner(picture, origin.x(), origin.y(), kBannerSize.width(),
                                          kBannerSize.height())
                                    .ToImage();
            benchmark::DoNotOptimize(tile.constBits());
        });
    }
    state.counters["tiles"] = double(Plan20x20().Count());
}
BENCHMARK(Materialise20x20_bannercore)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Picture();
    BaselineRssMiB = PeakRssMiB();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
