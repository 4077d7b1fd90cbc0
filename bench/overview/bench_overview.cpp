// The overview of a 6000 x 4000 (24-megapixel) picture, in a window of about a quarter of
// a 1920 x 1080 screen, beside a main view of 740 x 340 with a 600 x 200 frame:
//  - FirstImage: a new picture given to the overview until it is painted (smooth
//    scaling included); two pictures alternate so that every iteration scales anew.
//  - FrameMove_Outlines: a move step of the frame, then the pending repaint, which
//    covers the old and new outlines of the frame's rectangle only.
//  - FrameMove_WholeWindow: the same step, then a repaint of the whole overview from
//    the same cached scaled picture, for comparison.
// Run with --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true and
// read the medians (real = wall, CPU).
#include "controls/TrackBox.h"
#include "gui/views/ScrollBox.h"
#include "gui/windows/OverviewForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr QSize kPictureSize(6000, 4000);

QImage MakePicture(int seed)
{
    QImage image(kPictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x * 7 + seed, y * 3, (x ^ y) & 0xFF);
    }
    return image;
}

struct TSetup {
    QWidget main;
    TScrollBox* view = nullptr;
    TTrackBox* frame = nullptr;
    std::unique_ptr<TOverviewForm> overview;
    QImage pictures[2];

    TSetup()
    {
        auto* layout = new QVBoxLayout(&main);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new TScrollBox(&main);
        layout->addWidget(view);
        main.resize(740, 340);
        frame = new TTrackBox(view->Client());
        frame->SetLeft(40);
        frame->SetTop(16);
        frame->SetWidth(600);
        frame->SetHeight(200);
        view->SetHorzRange(kPictureSize.width());
        view->SetVertRange(kPictureSize.height());
        main.show();
        overview = std::make_unique<TOverviewForm>(view, frame);
        overview->resize(810, 540);
        overview->SetPlaced(true);
        overview->show();
        pictures[0] = MakePicture(0);
        pictures[1] = MakePicture(1);
        overview->SetPicture(pictures[0]);
        QApplication::processEvents();
    }
};

TSetup* Setup = nullptr;

void FirstImage(benchmark::State& state)
{
    // Kept from run to run: a run that started with the picture the last one ended on
    // would not scale it again.
    static int next = 1;
    const int scaled = Setup->overview->View->ScaleCount();
    for (auto _ : state) {
        Setup->overview->SetPicture(Setup->pictures[next]);
        Setup->overview->View->repaint();
        next ^= 1;
    }
    if (Setup->overview->View->ScaleCount() - scaled < int(state.iterations()))
        state.SkipWithError("the picture was not scaled at every iteration");
}

template <bool WholeWindow> void FrameMove(benchmark::State& state)
{
    // Back and forth, so the frame stays over the same part of the picture.
    QPoint step(37, 23);
    const int scaled = Setup->overview->View->ScaleCount();
    for (auto _ : state) {
        Setup->frame->MoveBy(step.x(), step.y());
        if (WholeWindow)
            Setup->overview->View->repaint();
        else
            QApplication::processEvents();
        step = -step;
    }
    if (Setup->overview->View->ScaleCount() != scaled)
        state.SkipWithError("a frame move scaled the picture again");
}

void FrameMove_Outlines(benchmark::State& state)
{
    FrameMove<false>(state);
}

void FrameMove_WholeWindow(benchmark::State& state)
{
    FrameMove<true>(state);
}

BENCHMARK(FirstImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameMove_Outlines)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FrameMove_WholeWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
