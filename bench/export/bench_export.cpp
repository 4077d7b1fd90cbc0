// Writing banners to files, on the photo-like 6000 x 4000 JPEG of
// scripts/make-bench-picture.sh (BANNERCUT_BENCH_PHOTO names one made before; otherwise
// it is made here). Every comparison alternates its sides for at least 15 rounds and
// reports the medians of wall and CPU time (child processes included).
//   SaveAll        saving the 400 banners of a 20 x 20 grid of 600 x 200 from the loaded
//                  picture as q100 JPEG files (the window's "save all": cut, encode, write
//                  files, synced in parts while the rest is encoded) against ImageMagick
//                  (Magick++) cropping the same 400 rectangles from the same picture,
//                  loaded once beforehand, and writing them (goal: at most 1/4 of its
//                  time), and against encoding the 400 banners alone into memory on a
//                  pool of the same size (goal <= 1.3).
//                  Both write baseline 4:2:0 JPEG with the standard Huffman tables, so
//                  ImageMagick is told -sampling-factor 2x2 and no optimised coding.
//   GridCommand    the same job as whole commands, decoding included: bannercut --grid
//                  against convert with the same 400 crops (for information).
//   OneCut         bannercut --cut of one 600 x 200 banner at an odd place in the middle
//                  against the pipeline djpeg -crop | cjpeg -quality 100 for the same
//                  rectangle (goal <= 1.5), and the cut's own work in this process
//                  (DecodeJpegRegion, encode, safe write) without starting a program;
//                  and the cut's peak memory on the photo and on a quarter-size copy of
//                  it, which should not differ by the picture's size.
// Output files go to a temporary folder under the current folder (a real disk, where a
// sync costs what it costs the user), or under BANNERCUT_BENCH_OUT.
#include "bench/support/Alternating.h"
#include "bench/support/BenchPhoto.h"
#include "bench/support/Processes.h"
#include "core/CutGeometry.h"
#include "export/BannerExport.h"
#include "fileio/FileBatch.h"
#include "imaging/JpegCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#ifdef BANNERCUT_WITH_MAGICK
#include <Magick++.h>
#endif

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::RunProcess;
using bench::Spawn;
using bench::Wait;

constexpr int kColumns = 20, kRows = 20;
const QSize kBanner(600, 200);
// An odd place near the middle, off every iMCU boundary.
const QPoint kCutOrigin(2701, 1903);

QString Photo()
{
    static QTemporaryDir dir;
    static const QString path = bench::BenchPhoto(dir);
    return path;
}

QString OutRoot()
{
    static QTemporaryDir dir = [] {
        const QString given = qEnvironmentVariable("BANNERCUT_BENCH_OUT");
        return QTemporaryDir(
            QDir(given.isEmpty() ? QDir::currentPath() : given).filePath("bench-export-XXXXXX"));
    }();
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

QString CleanFolder(const QString& name)
{
    QDir dir(QDir(OutRoot()).filePath(name));
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

// A child's peak memory as the kernel counts it starts from that of the process it was
// started from, this large one; so the small peak_of program starts the command and
// reports its peak.
double PeakMiB(const QStringList& command)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        std::abort();
    const QStringList launcher = QStringList{QStringLiteral(BANNERCUT_PEAK_OF)} + command;
    const pid_t pid = Spawn(launcher, -1, fds[1]);
    ::close(fds[1]);
    char text[64] = {};
    const ssize_t got = ::read(fds[0], text, sizeof text - 1);
    ::close(fds[0]);
    Wait(pid, launcher);
    return got > 0 ? std::atof(text) : 0;
}

QString Program()
{
    return QStringLiteral(BANNERCUT_BINARY);
}

// ImageMagick's own convert, not a wrapper that may stand in front of it on PATH.
QString Convert()
{
    return QFileInfo::exists("/usr/bin/convert") ? QStringLiteral("/usr/bin/convert")
                                                 : QStringLiteral("convert");
}

// The grid's rectangles, in the order the grid command cuts them.
std::vector<QRect> GridRects(QSize picture)
{
    const TGridPlan plan = PlanGrid(picture, kBanner, kColumns, kRows);
    std::vector<QRect> rects;
    plan.ForEachOrigin([&](QPoint origin) { rects.emplace_back(origin, kBanner); });
    return rects;
}

struct TPicture {
    QImage image;
    std::vector<TBanner> banners;
};

const TPicture& Picture()
{
    static const TPicture picture = [] {
        TPicture p;
        p.image = DecodeJpegFile(Photo());
        for (const QRect& rect : GridRects(p.image.size()))
            p.banners.push_back(
                CutBanner(p.image, rect.x(), rect.y(), rect.width(), rect.height()));
        return p;
    }();
    return picture;
}

bench::SideTimes GridOurs, GridMagick, SaveTimes, MagickTimes, EncodeTimes, CutOurs, CutPipeline,
    CutInProcess;
double CutPeakLarge = 0, CutPeakSmall = 0;

void GridCommand(benchmark::State& state)
{
    const QString photo = Photo();
    const std::vector<QRect> rects = GridRects(Picture().image.size());
    const QString oursDir = QDir(OutRoot()).filePath("grid-ours");
    const QString magickDir = QDir(OutRoot()).filePath("grid-magick");
    const QStringList ours = {
        Program(), "--grid",  QStringLiteral("%1x%2").arg(kColumns).arg(kRows),
        "--size",  "600x200", "--out",
        oursDir,   photo};
    QStringList magick = {Convert(),          photo, "-quality", "100",
                          "-sampling-factor", "2x2", "-define",  "jpeg:optimize-coding=false"};
    const QString baseName = QFileInfo(photo).completeBaseName();
    const qsizetype count = qsizetype(rects.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QRect& r = rects[std::size_t(i)];
        magick << "("
               << "+clone"
               << "-crop"
               << QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y())
               << "+repage"
               << "-write"
               << QDir(magickDir).filePath(
                      BatchFileName(baseName, i + 1, count, TBannerFormat::Jpeg))
               << "+delete"
               << ")";
    }
    magick << "null:";
    for (auto _ : state) {
        const auto times = bench::Alternate({
            {"bannercut", [&] { RunProcess(ours); }, [&] { CleanFolder("grid-ours"); }},
            {"imagemagick", [&] { RunProcess(magick); }, [&] { CleanFolder("grid-magick"); }},
        });
        GridOurs = times[0];
        GridMagick = times[1];
        bench::Report(state, times);
    }
    if (QDir(oursDir).entryList(QDir::Files).size() != count ||
        QDir(magickDir).entryList(QDir::Files).size() != count)
        state.SkipWithError("a side did not write every file");
}

// Encodes every banner on a pool of the batch save's size, keeping nothing.
void EncodeAlone(const std::vector<TBanner>& banners)
{
    std::atomic<std::size_t> next{0};
    QThreadPool pool;
    const int workers = QThread::idealThreadCount() + 1; // as many as the batch save runs
    pool.setMaxThreadCount(workers);
    std::vector<QFuture<void>> futures;
    for (int i = 0; i < workers; ++i) {
        futures.push_back(QtConcurrent::run(&pool, [&] {
            for (std::size_t index; (index = next++) < banners.size();)
                benchmark::DoNotOptimize(EncodeBanner(banners[index], TBannerFormat::Jpeg));
        }));
    }
    for (QFuture<void>& future : futures)
        future.waitForFinished();
}

#ifdef BANNERCUT_WITH_MAGICK
// Crops and writes every rectangle of the grid from a picture ImageMagick has loaded.
void MagickSave(const Magick::Image& source, const std::vector<QRect>& rects, const QString& folder)
{
    const qsizetype count = qsizetype(rects.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QRect& r = rects[std::size_t(i)];
        Magick::Image tile(source);
        tile.crop(Magick::Geometry(size_t(r.width()), size_t(r.height()), r.x(), r.y()));
        tile.page(Magick::Geometry(0, 0, 0, 0)); // +repage
        tile.quality(100);
        tile.defineValue("jpeg", "sampling-factor", "2x2");
        tile.defineValue("jpeg", "optimize-coding", "false");
        tile.write(QDir(folder)
                       .filePath(BatchFileName("pic", i + 1, count, TBannerFormat::Jpeg))
                       .toStdString());
    }
}
#endif

void SaveAll(benchmark::State& state)
{
    const TPicture& picture = Picture();
    const std::vector<QRect> rects = GridRects(picture.image.size());
    std::vector<bench::Side> sides = {
        {"batch_save",
         [&] {
             TBatchSaver saver(picture.banners, QDir(OutRoot()).filePath("save"), "pic",
                               TBannerFormat::Jpeg);
             if (saver.Run().written != qsizetype(picture.banners.size()))
                 std::abort();
         },
         [&] { CleanFolder("save"); }},
        {"encode_only", [&] { EncodeAlone(picture.banners); }},
    };
#ifdef BANNERCUT_WITH_MAGICK
    Magick::Image source;
    source.read(Photo().toStdString());
    sides.push_back({"imagemagick",
                     [&] { MagickSave(source, rects, QDir(OutRoot()).filePath("magick")); },
                     [&] { CleanFolder("magick"); }});
#endif
    for (auto _ : state) {
        const auto times = bench::Alternate(sides);
        SaveTimes = times[0];
        EncodeTimes = times[1];
        if (times.size() > 2)
            MagickTimes = times[2];
        bench::Report(state, times);
    }
}

// djpeg -crop | cjpeg -quality 100 > file, as a shell would run it.
void RunPipeline(const QString& photo, const QString& out)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        std::abort();
    const int file =
        ::open(out.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        std::abort();
    const QStringList djpeg = {"djpeg", "-crop",
                               QStringLiteral("%1x%2+%3+%4")
                                   .arg(kBanner.width())
                                   .arg(kBanner.height())
                                   .arg(kCutOrigin.x())
                                   .arg(kCutOrigin.y()),
                               photo};
    const QStringList cjpeg = {"cjpeg", "-quality", "100"};
    const pid_t decoder = Spawn(djpeg, -1, fds[1]);
    const pid_t encoder = Spawn(cjpeg, fds[0], file);
    ::close(fds[0]);
    ::close(fds[1]);
    ::close(file);
    Wait(decoder, djpeg);
    Wait(encoder, cjpeg);
}

QStringList CutCommand(const QString& photo, const QString& out)
{
    return {Program(),
            "--cut",
            QStringLiteral("%1,%2").arg(kCutOrigin.x()).arg(kCutOrigin.y()),
            "--size",
            QStringLiteral("%1x%2").arg(kBanner.width()).arg(kBanner.height()),
            "--out",
            out,
            photo};
}

void OneCut(benchmark::State& state)
{
    const QString photo = Photo();
    const QString ours = QDir(OutRoot()).filePath("cut-ours.jpg");
    const QString pipeline = QDir(OutRoot()).filePath("cut-pipeline.jpg");
    const QString inProcess = QDir(OutRoot()).filePath("cut-in-process.jpg");
    for (auto _ : state) {
        const auto times = bench::Alternate({
            {"bannercut", [&] { RunProcess(CutCommand(photo, ours)); }},
            {"djpeg_cjpeg", [&] { RunPipeline(photo, pipeline); }},
            {"cut_in_process",
             [&] {
                 const QImage region = DecodeJpegRegion(photo, QRect(kCutOrigin, kBanner));
                 SaveBytesToFile(EncodeBanner(TBanner(region, region.rect()), TBannerFormat::Jpeg),
                                 inProcess);
             }},
        });
        CutOurs = times[0];
        CutPipeline = times[1];
        CutInProcess = times[2];
        bench::Report(state, times);
    }
    // Peak memory of one cut on the photo and on a quarter-size copy of it.
    const QString small = QDir(OutRoot()).filePath("photo-small.jpg");
    RunProcess({Convert(), photo, "-resize", "25%", "-quality", "90", small});
    CutPeakLarge = PeakMiB(CutCommand(photo, ours));
    CutPeakSmall =
        PeakMiB({Program(), "--cut", "701,403", "--size", "600x200", "--out", ours, small});
    state.counters["peak_MiB_6000x4000"] = CutPeakLarge;
    state.counters["peak_MiB_1500x1000"] = CutPeakSmall;
}

BENCHMARK(SaveAll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GridCommand)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneCut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef BANNERCUT_WITH_MAGICK
    Magick::InitializeMagick(argv[0]);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stdout);
    if (!SaveTimes.wall.empty()) {
        if (!MagickTimes.wall.empty())
            bench::PrintRatio(
                "save all: 400 banners 600x200 as q100 JPEG files against ImageMagick", SaveTimes,
                MagickTimes, "<= 0.25");
        bench::PrintRatio("save all against encoding the 400 banners alone", SaveTimes, EncodeTimes,
                          "<= 1.3");
    }
    if (!GridOurs.wall.empty())
        bench::PrintRatio("whole command, decoding included: bannercut --grid against convert",
                          GridOurs, GridMagick, "for information");
    if (!CutOurs.wall.empty()) {
        bench::PrintRatio("one banner, bannercut --cut against djpeg -crop | cjpeg", CutOurs,
                          CutPipeline, "<= 1.5");
        bench::PrintRatio("one banner, the cut's work without starting a program, against the "
                          "pipeline",
                          CutInProcess, CutPipeline, "for information");
        std::printf("one banner's peak memory: %.1f MiB from 6000 x 4000, %.1f MiB from "
                    "1500 x 1000\n",
                    CutPeakLarge, CutPeakSmall);
    }
    benchmark::Shutdown();
    return 0;
}
