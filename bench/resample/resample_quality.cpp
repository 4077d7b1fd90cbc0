// The quality table of the resamplers: the bench photo's reductions (those the resampling
// benchmark times) and a gray zone plate, each reduced by ResampledRegion, by vips_resize
// with the Lanczos-3 kernel (when built with libvips) and by Qt's smooth scaling, against a
// double-precision Lanczos-3 (tests/imaging/LanczosReference.h): the mean absolute
// difference and the largest difference per channel, in levels of 0..255, as a Markdown
// table.
#include "imaging/Resample.h"

#include "bench/resample/ResampleSides.h"
#include "tests/imaging/LanczosReference.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

namespace ref = lanczos_reference;

// Gray = 127.5 + 127.5 cos(k r^2) about the centre, k such that the rings reach the
// Nyquist limit (half a cycle a pixel) at the middle of each side.
QImage GrayZonePlate(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    const double centre = side / 2.0;
    const double k = std::numbers::pi / (2 * centre);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const double r2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            const int level = int(std::lround(127.5 + 127.5 * std::cos(k * r2)));
            row[x] = qRgb(level, level, level);
        }
    }
    return image;
}

void PrintRows(const std::string& what, const QImage& picture, const QRect& region,
               const QSize& target)
{
    const std::vector<double> reference = ref::Resampled(picture, region, target);
    auto row = [&](const char* who, const QImage& image) {
        std::printf("| %s | %s |", what.c_str(), who);
        if (image.size() != target) {
            std::printf(" size %dx%d, not compared |\n", image.width(), image.height());
            return;
        }
        // B, G, R in memory order; printed as R, G, B.
        const auto d = ref::ChannelDifferences(image, reference);
        for (int c = 2; c >= 0; --c)
            std::printf(" %.4f / %d |", d[std::size_t(c)].FMean, d[std::size_t(c)].FMax);
        std::printf("\n");
        std::fflush(stdout);
    };
    row("ours", ResampledRegion(picture, region, target));
#ifdef BANNERCUT_BENCH_VIPS
    row("vips_resize lanczos3 (gap 0)", bench::Vips(picture, region, target, 0, 1));
    row("vips_resize lanczos3 (default gap)", bench::Vips(picture, region, target, -1, 1));
#endif
    row("Qt SmoothTransformation", bench::QtSmooth(picture, region, target));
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
    std::printf("| picture, reduction | resampler | R mean / max | G mean / max | B mean / max |\n"
                "|---|---|---|---|---|\n");
    const QImage zone = GrayZonePlate(2000);
    PrintRows("zone plate 2000x2000 to 1500x1500", zone, zone.rect(), {1500, 1500});
    PrintRows("zone plate 2000x2000 to 500x500", zone, zone.rect(), {500, 500});
    PrintRows("zone plate 2000x2000 to 200x200", zone, zone.rect(), {200, 200});
    for (const bench::TResampleCase& c : bench::kResampleCases)
        PrintRows(std::string("photo ") + c.name, bench::Photo(), c.region, c.target);
    return 0;
}
