// The largest grid the boxes allow (999 x 999 banners of 600 x 200 over a 6000 x 4000
// picture) cut through the main window, against bannercore's bare grid cut of the same
// picture in the same run:
//  - GridCut999_Window: TForm1::CutGrid, every banner through the navigation update,
//    the number box's change event and the display window, as the program does it.
//  - GridCut999_bannercore: the plan and the cuts into a store, no window.
// Reports the time of each, their ratio, and the peak memory the window's grid cut adds.
#include "controls/SpinEdit.h"
#include "core/BannerStore.h"
#include "core/CutGeometry.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/Form1.h"
#include "gui/views/ImageView.h"
#include "gui/windows/Form2.h"
#include "gui/windows/Form3.h"

#include "bench/banner/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr QSize kPictureSize(6000, 4000);
constexpr QSize kBannerSize(600, 200);
constexpr int kGridCount = 999;

// The process's peak once the windows exist and the picture is loaded, and how much the
// window's own grid cut added to it (measured before any other benchmark's store).
double BaselineRssMiB = 0;
double WindowGridGrowthMiB = 0;
int ErrorBoxes = 0;
// The windows, made in main() as the program makes them.
TForm1* MainWindow = nullptr;
TForm3* DisplayWindow = nullptr;

// Loads the picture through the open command's own path, from a bitmap file.
bool LoadPicture(TForm1& form, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    {
        QImage image(kPictureSize, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x * 7, y * 3, (x ^ y) & 0xFF);
        }
        if (!image.save(path, "BMP"))
            return false;
    }
    form.LoadPicture(path);
    QFile::remove(path);
    return form.SourceBitmap().size() == kPictureSize;
}

void GridCut999_Window(benchmark::State& state)
{
    TForm1& form = *MainWindow;
    form.SpinEdit1->SetValue(kBannerSize.width());
    form.SpinEdit2->SetValue(kBannerSize.height());
    form.SpinEdit3->SetValue(kGridCount);
    form.SpinEdit4->SetValue(kGridCount);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.ToolButton14Click(); // clear, answered Yes: the display is hidden again
        QApplication::processEvents();
        state.ResumeTiming();

        form.CutGrid(false);
        QApplication::processEvents(); // the display's repaint
        count = form.Banners().Count();
    }
    if (ErrorBoxes != 0 || count != kGridCount * kGridCount ||
        DisplayWindow->Image1->Picture().Rect() != form.Banners().At(count - 1).Rect())
        state.SkipWithError("the grid was not cut and shown whole");
    state.counters["banners"] = count;
    WindowGridGrowthMiB = PeakRssMiB() - BaselineRssMiB;
    state.counters["grid_peak_growth_MiB"] = WindowGridGrowthMiB;
}
// First, so that the peak memory is this benchmark's own.
BENCHMARK(GridCut999_Window)->Unit(benchmark::kMillisecond)->UseRealTime();

void GridCut999_bannercore(benchmark::State& state)
{
    const QImage& picture = MainWindow->SourceBitmap();
    int count = 0;
    for (auto _ : state) {
        TBannerStore store;
        const TGridPlan plan = PlanGrid(picture.size(), kBannerSize, kGridCount, kGridCount);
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
}
BENCHMARK(GridCut999_bannercore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window's time over bannercore's, and the peak memory.
void PrintSummary(const TTimingReporter& reporter)
{
    const auto window = reporter.RealTime("GridCut999_Window");
    const auto bare = reporter.RealTime("GridCut999_bannercore");
    if (window && bare)
        std::printf("999 x 999 grid (real time): window %.0f ms, bannercore %.0f ms, "
                    "ratio %.1f\n",
                    *window, *bare, *window / *bare);
    std::printf("peak memory added by the window's grid cut: %.0f MiB (picture and windows: %.0f "
                "MiB before it)\n",
                WindowGridGrowthMiB, BaselineRssMiB);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Every question is answered Yes; an error box spoils the run.
    SetMessageBoxHook([](const TMessageRequest& request) {
        if (request.Kind == TMessageKind::Error) {
            ++ErrorBoxes;
            std::fprintf(stderr, "error box: %s\n", qPrintable(request.Text));
        }
        return request.YesNo ? TModalResult::Yes : TModalResult::OK;
    });
    QTemporaryDir dir;
    TForm1::SetSettingsFileName(dir.filePath(QStringLiteral("bannercut.ini")));
    TBannerStore banners;
    auto form2 = std::make_unique<TForm2>(banners);
    auto form3 = std::make_unique<TForm3>();
    auto form1 = std::make_unique<TForm1>(banners, *form2, *form3);
    MainWindow = form1.get();
    DisplayWindow = form3.get();
    form1->RestoreSettings();
    form1->show();
    QApplication::processEvents();
    if (!LoadPicture(*form1, dir)) {
        std::fprintf(stderr, "could not load the picture\n");
        return 1;
    }
    BaselineRssMiB = PeakRssMiB();

    TTimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    PrintSummary(reporter);
    benchmark::Shutdown();

    form1.reset();
    form3.reset();
    form2.reset();
    SetMessageBoxHook({});
    return 0;
}
