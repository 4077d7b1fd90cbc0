// The picture view (TImageView) of a 6000 x 4000 (24-megapixel) picture, 1600 x 1000:
//  - Repaint/<percent>: a repaint of the whole view at a zoom, its reduced copies made
//    (and, at a zoom between them, the picture drawn at the zoom by the worker).
//    25 % is the zoom that fits the picture in the view (a reduced copy drawn 1:1), 24 %
//    about the fitting zoom of a view with scroll bars or margins, 30 % one that scales
//    the half-size copy by 0.6, 100 % the plain picture and 300 % an enlargement.
//  - ZoomStep_Cold/<percent>: from setting the zoom, its reduced copies not made yet (the
//    picture set again drops them), to the painted view: the copies are made on first
//    use, on the painting thread, so this includes making them (25 %: two halvings,
//    30 %: one).
//  - ZoomStep_Warm: from 25 % to 30 % and back, the copies made, to the painted view.
//  - CopiesMemory: the reduced copies of all levels, as the counter share = their bytes
//    over the picture's.
// The picture is the photo-like one BANNERCUT_BENCH_PHOTO names when given, else a
// synthetic one. Run with --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
// and read the medians (real = wall, CPU).
#include "gui/views/ImageView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>

#include <memory>

namespace {

constexpr QSize kPictureSize(6000, 4000);
constexpr QSize kViewSize(1600, 1000);

QImage MakePicture()
{
    const QString photo = qEnvironmentVariable("BANNERCUT_BENCH_PHOTO");
    if (!photo.isEmpty()) {
        QImageReader reader(photo);
        reader.setAllocationLimit(0);
        const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
        if (image.size() == kPictureSize)
            return image;
    }
    QImage image(kPictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x * 7, y * 3, (x ^ y) & 0xFF);
    }
    return image;
}

struct TSetup {
    QImage picture = MakePicture();
    TImageView view;

    TSetup()
    {
        view.resize(kViewSize);
        view.SetPicture(TBanner(picture, picture.rect()));
        view.show();
        QApplication::processEvents();
    }
};

TSetup* Setup = nullptr;

void Repaint(benchmark::State& state)
{
    Setup->view.SetScale(state.range(0) / 100.0);
    Setup->view.repaint(); // the copies made before the timing
    Setup->view.WaitForZoomedCopy();
    for (auto _ : state)
        Setup->view.repaint();
}

void ZoomStep_Cold(benchmark::State& state)
{
    const double zoom = state.range(0) / 100.0;
    for (auto _ : state) {
        state.PauseTiming();
        Setup->view.SetScale(1);
        Setup->view.SetPicture(TBanner(Setup->picture, Setup->picture.rect()));
        state.ResumeTiming();
        Setup->view.SetScale(zoom);
        Setup->view.repaint();
    }
}

void ZoomStep_Warm(benchmark::State& state)
{
    Setup->view.SetScale(0.25);
    Setup->view.repaint();
    Setup->view.SetScale(0.3);
    Setup->view.repaint();
    double zoom = 0.25;
    for (auto _ : state) {
        Setup->view.SetScale(zoom);
        Setup->view.repaint();
        zoom = zoom == 0.25 ? 0.3 : 0.25;
    }
}

void CopiesMemory(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Setup->view.SetPicture(TBanner(Setup->picture, Setup->picture.rect()));
        state.ResumeTiming();
        Setup->view.SetScale(1.0 / 16); // the deepest level, so all of them
        Setup->view.repaint();
    }
    state.counters["share"] = double(Setup->view.ReducedBytes()) / Setup->picture.sizeInBytes();
}

BENCHMARK(Repaint)
    ->Arg(25)
    ->Arg(24)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ZoomStep_Cold)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZoomStep_Warm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopiesMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TSetup setup;
    Setup = &setup;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Setup = nullptr;
    return 0;
}
