// Writing banners to files, on the photo-like 6000 x 4000 JPEG of
// scripts/make-bench-picture.sh (BANNERCUT_BENCH_PHOTO names one made before; otherwise
// it is made here). Every comparison alternates its sides for at least 15 rounds and
// reports the medians of wall and CPU time (child processes included).
//   GridSave       the user's job, as two processes: bannercut --grid 20x20 --size 600x200
//                  (decode, cut, 400 q100 JPEG files) against ImageMagick's convert
//                  decoding the same picture and cropping and writing the same 400
//                  rectangles (goal: at most 1/4 of its time). Both write baseline 4:2:0
//                  JPEG with the standard Huffman tables, so the files are alike.
//   SaveOverhead   the batch save of those 400 banners from the decoded picture (files,
//                  one sync, renames, one folder sync) against encoding them alone on the
//                  same worker pool into memory (goal <= 1.3).
//   OneCut         bannercut --cut of one 600 x 200 banner at an odd place in the middle
//                  against the pipeline djpeg -crop | cjpeg -quality 100 for the same
//                  rectangle (goal <= 1.5); and the cut's peak memory on the photo and on
//                  a quarter-size copy of it, which should not differ by the picture's size.
// Output files go to a temporary folder under the current folder (a real disk, where a
// sync costs what it costs the user), or under BANNERCUT_BENCH_OUT.
#include "../support/Alternating.h"
#include "BannerExport.h"
#include "CutGeometry.h"
#include "JpegCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kColumns = 20, kRows = 20;
const QSize kBanner(600, 200);
// An odd place near the middle, off every iMCU boundary.
const QPoint kCutOrigin(2701, 1903);

QString Photo()
{
    static const QString path = [] {
        const QString given = qEnvironmentVariable("BANNERCUT_BENCH_PHOTO");
        if (!given.isEmpty())
            return given;
        static QTemporaryDir dir;
        const QString made = dir.filePath("photo.jpg");
        const QString command = QStringLiteral("'%1/scripts/make-bench-picture.sh' '%2'")
                                    .arg(QStringLiteral(BANNERCUT_SOURCE_DIR), made);
        if (std::system(command.toLocal8Bit().constData()) != 0)
            std::abort();
        return made;
    }();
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

std::vector<std::string> Strings(const QStringList& list)
{
    std::vector<std::string> strings;
    for (const QString& s : list)
        strings.push_back(s.toStdString());
    return strings;
}

// Starts a program (found on PATH) with stdin and stdout taken from the given
// descriptors when not -1.
pid_t Spawn(const QStringList& command, int in = -1, int out = -1)
{
    const std::vector<std::string> strings = Strings(command);
    std::vector<char*> argv;
    for (const std::string& s : strings)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in != -1)
        posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    if (out != -1)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child; any failure ends the benchmark, since its figures would lie.
// Gives the child's peak resident memory in MiB.
double Wait(pid_t pid, const QStringList& command)
{
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.join(' ').toLocal8Bit().constData());
        std::abort();
    }
    return double(usage.ru_maxrss) / 1024.0;
}

double RunProcess(const QStringList& command)
{
    return Wait(Spawn(command), command);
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
            p.banners.push_back(CutBanner(p.image, rect.x(), rect.y(), rect.width(), rect.height()));
        return p;
    }();
    return picture;
}

bench::SideTimes GridOurs, GridMagick, SaveTimes, EncodeTimes, CutOurs, CutPipeline;
double CutPeakLarge = 0, CutPeakSmall = 0;

void GridSave(benchmark::State& state)
{
    const QString photo = Photo();
    const std::vector<QRect> rects = GridRects(Picture().image.size());
    const QString oursDir = QDir(OutRoot()).filePath("grid-ours");
    const QString magickDir = QDir(OutRoot()).filePath("grid-magick");
    const QStringList ours = {Program(), "--grid", QStringLiteral("%1x%2").arg(kColumns).arg(kRows),
                              "--size", "600x200", "--out", oursDir, photo};
    QStringList magick = {Convert(), photo, "-quality", "100", "-sampling-factor", "2x2",
                          "-define", "jpeg:optimize-coding=false"};
    const QString baseName = QFileInfo(photo).completeBaseName();
    const qsizetype count = qsizetype(rects.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QRect& r = rects[std::size_t(i)];
        magick << "(" << "+clone" << "-crop"
               << QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y())
               << "+repage" << "-write"
               << QDir(magickDir).filePath(BatchFileName(baseName, i + 1, count, TBannerFormat::Jpeg))
               << "+delete" << ")";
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
    const int workers = std::max(1, QThread::idealThreadCount());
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

void SaveOverhead(benchmark::State& state)
{
    const TPicture& picture = Picture();
    for (auto _ : state) {
        const auto times = bench::Alternate({
            {"batch_save",
             [&] {
                 TBatchSaver saver(picture.banners, QDir(OutRoot()).filePath("save"), "pic",
                                   TBannerFormat::Jpeg);
                 if (saver.Run().written != qsizetype(picture.banners.size()))
                     std::abort();
             },
             [&] { CleanFolder("save"); }},
            {"encode_only", [&] { EncodeAlone(picture.banners); }},
        });
        SaveTimes = times[0];
        EncodeTimes = times[1];
        bench::Report(state, times);
    }
}

// djpeg -crop | cjpeg -quality 100 > file, as a shell would run it.
void RunPipeline(const QString& photo, const QString& out)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        std::abort();
    const int file = ::open(out.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                            0644);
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
    return {Program(), "--cut", QStringLiteral("%1,%2").arg(kCutOrigin.x()).arg(kCutOrigin.y()),
            "--size", QStringLiteral("%1x%2").arg(kBanner.width()).arg(kBanner.height()), "--out",
            out, photo};
}

void OneCut(benchmark::State& state)
{
    const QString photo = Photo();
    const QString ours = QDir(OutRoot()).filePath("cut-ours.jpg");
    const QString pipeline = QDir(OutRoot()).filePath("cut-pipeline.jpg");
    for (auto _ : state) {
        const auto times = bench::Alternate({
            {"bannercut", [&] { RunProcess(CutCommand(photo, ours)); }},
            {"djpeg_cjpeg", [&] { RunPipeline(photo, pipeline); }},
        });
        CutOurs = times[0];
        CutPipeline = times[1];
        bench::Report(state, times);
    }
    // Peak memory of one cut on the photo and on a quarter-size copy of it.
    const QString small = QDir(OutRoot()).filePath("photo-small.jpg");
    RunProcess({Convert(), photo, "-resize", "25%", "-quality", "90", small});
    CutPeakLarge = RunProcess(CutCommand(photo, ours));
    const QStringList smallCut = {Program(), "--cut", "701,403", "--size", "600x200", "--out", ours,
                                  small};
    CutPeakSmall = RunProcess(smallCut);
    state.counters["peak_MiB_6000x4000"] = CutPeakLarge;
    state.counters["peak_MiB_1500x1000"] = CutPeakSmall;
}

BENCHMARK(GridSave)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveOverhead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneCut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::fflush(stdout);
    if (!GridOurs.wall.empty())
        bench::PrintRatio("400 banners 600x200 as q100 JPEG files, bannercut against ImageMagick",
                          GridOurs, GridMagick, "<= 0.25");
    if (!SaveTimes.wall.empty())
        bench::PrintRatio("batch save of 400 banners against encoding them alone", SaveTimes,
                          EncodeTimes, "<= 1.3");
    if (!CutOurs.wall.empty()) {
        bench::PrintRatio("one banner, bannercut --cut against djpeg -crop | cjpeg", CutOurs,
                          CutPipeline, "<= 1.5");
        std::printf("one banner's peak memory: %.1f MiB from 6000 x 4000, %.1f MiB from "
                    "1500 x 1000\n",
                    CutPeakLarge, CutPeakSmall);
    }
    benchmark::Shutdown();
    return 0;
}
