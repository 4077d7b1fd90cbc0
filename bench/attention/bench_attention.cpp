// The attention place's cost:
//  - PlaceOfFile: AttentionPlaceOfFile on the 6000 x 4000 (24-megapixel) photo of
//    scripts/make-bench-picture.sh, what the command line and the window's suggested place
//    do: a decode reduced by libjpeg's DCT scaling, the interest map and the search.
//    Goal: at most 100 ms of CPU.
//  - PlaceOfFile_20000: the same on a 20000 x 20000 JPEG (BANNERCUT_BENCH_LARGE, made by
//    scripts/bench-attention.sh). Goal: at most 0.5 s.
//  - MapOfDecoded: the map of the photo already decoded whole (a picture that is not a
//    JPEG, or a window whose file has gone): the reduction into cells and the cues.
//  - Place: the search alone, on the photo's map, for a 1500 x 500 frame.
// Run with --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true and read
// the medians (real = wall, CPU).
#include "bench/support/BenchPhoto.h"
#include "imaging/AttentionPlace.h"
#include "imaging/PictureLoader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr QSize kFrame(1500, 500);

const QString& PhotoPath()
{
    static QTemporaryDir folder;
    static const QString path = bench::BenchPhoto(folder);
    return path;
}

void PlaceOfFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AttentionPlaceOfFile(PhotoPath(), TOrientationRule::Upright, kFrame));
}
BENCHMARK(PlaceOfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlaceOfFile_20000(benchmark::State& state)
{
    const char* large = std::getenv("BANNERCUT_BENCH_LARGE");
    if (!large) {
        state.SkipWithError("BANNERCUT_BENCH_LARGE names no 20000 x 20000 JPEG");
        return;
    }
    const QString path = QString::fromLocal8Bit(large);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            AttentionPlaceOfFile(path, TOrientationRule::Upright, QSize(6000, 2000)));
}
BENCHMARK(PlaceOfFile_20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void MapOfDecoded(benchmark::State& state)
{
    const QImage photo = LoadPictureFile(PhotoPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(AttentionMapOf(photo, photo.size()));
}
BENCHMARK(MapOfDecoded)->Unit(benchmark::kMillisecond)->UseRealTime();

void Place(benchmark::State& state)
{
    const TAttentionMap map = AttentionMapOfFile(PhotoPath(), TOrientationRule::Upright);
    for (auto _ : state)
        benchmark::DoNotOptimize(AttentionPlace(map, kFrame));
}
BENCHMARK(Place)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PhotoPath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
