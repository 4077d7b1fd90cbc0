// The attention place of a 1500 x 500 frame in the 6000 x 4000 (24-megapixel) photo of
// scripts/make-bench-picture.sh, decoded once before the runs:
//  - Place: AttentionPlace whole (reduction, interest map, summed-area search).
//  - Place_Downscaled: the same on a copy already reduced to 512 x 341, which leaves the
//    cost of everything after the reduction.
// Goal: Place at most 100 ms on one core. Run with --benchmark_repetitions=15
// --benchmark_enable_random_interleaving=true and read the medians (real = wall, CPU).
#include "bench/support/BenchPhoto.h"
#include "imaging/AttentionPlace.h"
#include "imaging/PictureLoader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr QSize kFrame(1500, 500);

const QImage& Photo()
{
    static const QImage photo = [] {
        QTemporaryDir folder;
        QImage image = LoadPictureFile(bench::BenchPhoto(folder));
        if (image.size() != QSize(6000, 4000))
            std::abort();
        return image;
    }();
    return photo;
}

void Place(benchmark::State& state)
{
    const QImage& photo = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(AttentionPlace(photo, kFrame));
}
BENCHMARK(Place)->Unit(benchmark::kMillisecond)->UseRealTime();

void Place_Downscaled(benchmark::State& state)
{
    const QImage small = Photo()
                             .scaled(512, 341, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    for (auto _ : state)
        benchmark::DoNotOptimize(AttentionPlace(small, QSize(128, 43)));
}
BENCHMARK(Place_Downscaled)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Photo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
