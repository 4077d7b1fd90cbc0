// A banner written within a file size, on the photo-like 6000 x 4000 JPEG of
// scripts/make-bench-picture.sh (BANNERCUT_BENCH_PHOTO names one made before; otherwise it
// is made here): the 1500 x 500 banner at the photo's centre encoded within a cap (the
// search for the highest quality that fits) against one encode of it with the same choices
// and no cap. Goal: at most 4 times one encode. Each case alternates its two sides for 15
// rounds, in memory (no file), and reports the medians of wall and CPU time, the quality
// found and the encodes it took (of the whole banner and of its sample).
#include "bench/support/Alternating.h"
#include "bench/support/BenchPhoto.h"
#include "export/BannerExport.h"
#include "export/SizeCap.h"
#include "imaging/PictureLoader.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const TBanner& Banner()
{
    static const TBanner banner = [] {
        QTemporaryDir dir;
        const QImage photo = LoadPictureFile(bench::BenchPhoto(dir));
        const QSize size(1500, 500);
        return TBanner(photo, QRect(QPoint((photo.width() - size.width()) / 2,
                                           (photo.height() - size.height()) / 2),
                                    size));
    }();
    return banner;
}

struct TCase {
    const char* Name;
    TExportOptions Options; // the cap included
};

const TCase kCases[] = {
    {"jpeg_q100_cap200k", {.MaxFileBytes = 200'000}},
    {"jpeg_q100_cap400k", {.MaxFileBytes = 400'000}},
    {"jpeg_q100_cap100k", {.MaxFileBytes = 100'000}},
    {"jpeg_q90_progressive_optimized_cap150k",
     {.JpegQuality = 90, .Progressive = true, .OptimizeCoding = true, .MaxFileBytes = 150'000}},
    {"webp_q85_cap100k", {.Format = TBannerFormat::Webp, .MaxFileBytes = 100'000}},
};

struct TResult {
    std::string Name;
    bench::SideTimes Capped, Once;
    TSizedEncoding Found;
    qsizetype OnceBytes = 0;
};
std::vector<TResult> Results;

void SizeCap(benchmark::State& state)
{
    const TCase& c = kCases[state.range(0)];
    const TBanner& banner = Banner();
    TExportOptions uncapped = c.Options;
    uncapped.MaxFileBytes = 0;
    for (auto _ : state) {
        const auto times = bench::Alternate({
            {"capped", [&] { benchmark::DoNotOptimize(EncodeBanner(banner, c.Options)); }},
            {"once", [&] { benchmark::DoNotOptimize(EncodeBanner(banner, uncapped)); }},
        });
        bench::Report(state, times);
        Results.push_back({c.Name, times[0], times[1], EncodeBannerSized(banner, c.Options),
                           EncodeBanner(banner, uncapped).size()});
    }
    state.SetLabel(c.Name);
}

BENCHMARK(SizeCap)
    ->DenseRange(0, int(std::size(kCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stdout);
    for (const TResult& r : Results) {
        std::printf(
            "%s: quality %d in %d whole and %d sample encodes, %lld bytes (uncapped %lld)\n",
            r.Name.c_str(), r.Found.Quality, r.Found.Encodes, r.Found.SampleEncodes,
            static_cast<long long>(r.Found.Bytes.size()), static_cast<long long>(r.OnceBytes));
        bench::PrintRatio(
            ("size-capped encode of 1500 x 500, " + r.Name + ", against one encode without the cap")
                .c_str(),
            r.Capped, r.Once, "<= 4");
    }
    benchmark::Shutdown();
    return 0;
}
