// File size and encoding time of one 1500 x 500 banner of the bench photo in each format
// and choice, against ImageMagick's convert (JPEG, PNG), libwebp's cwebp (WebP) and
// libavif's avifenc (AVIF) with the same settings. Every side is a whole command over the same
// input, the banner's pixels as a PNG file: it starts, reads that file, encodes and writes the
// result. bannercut does so with --cut 0,0 over the whole PNG (the program, with Qt, since the
// launcher's quick cut takes only JPEG pictures). The sides run in turn for 15 rounds;
// each figure is the median, wall and CPU (the child's). The encoding alone in this
// process (EncodeBanner) is given beside them for information.
//
// Matching settings: convert is told the 4:2:0 sampling, the standard Huffman tables
// (jpeg:optimize-coding=false) and to write no metadata (-strip); progressive JPEG
// always has optimised tables, in both. cwebp takes its defaults, as EncodeBanner does
// (method 4; lossless with -exact). PNG's zlib settings differ between Qt and
// ImageMagick, so PNG sizes are not expected to match.
//
// Output goes to a folder under BANNERCUT_BENCH_OUT, else /dev/shm where there is one
// (a file system in memory: a save's sync costs nothing there, so the figures are the
// encoders'), else the current folder.
#include "bench/support/Alternating.h"
#include "bench/support/BenchPhoto.h"
#include "bench/support/Processes.h"
#include "export/BannerExport.h"
#include "imaging/ImageWriting.h"
#include "imaging/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const QRect kBannerRect(2250, 1750, 1500, 500);

struct TFormatCase {
    const char* Name;
    TExportOptions Options;
    QStringList BannercutOptions;
    QStringList Reference; // the other command; {in} and {out} stand for the files
};

QString OutRoot()
{
    QString root = qEnvironmentVariable("BANNERCUT_BENCH_OUT");
    if (root.isEmpty())
        root = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                  : QDir::currentPath();
    return root;
}

// ImageMagick's own program where Debian puts it: another convert earlier on PATH may be
// a wrapper, whose own start would count in the figures.
QString ConvertProgram()
{
    const QString installed = QStringLiteral("/usr/bin/convert");
    return QFileInfo(installed).isExecutable() ? installed : QStringLiteral("convert");
}

QStringList Filled(QStringList command, const QString& in, const QString& out)
{
    for (QString& part : command) {
        if (part == QLatin1String("convert"))
            part = ConvertProgram();
        part.replace(QStringLiteral("{in}"), in);
        part.replace(QStringLiteral("{out}"), out);
    }
    return command;
}

} // namespace

int main()
{
    QTemporaryDir photoDir;
    const QString photo = bench::BenchPhoto(photoDir);
    QTemporaryDir work(QDir(OutRoot()).filePath(QStringLiteral("bench-formats-XXXXXX")));
    if (!work.isValid())
        return 1;
    const QImage pixels = DecodeJpegRegion(photo, kBannerRect);
    const TBanner banner(pixels, pixels.rect());
    const QString input = work.filePath(QStringLiteral("banner.png"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(EncodeImage(pixels, "PNG")) < 0)
            return 1;
    }

    const QStringList jpegBase{"convert", "{in}", "-strip", "-sampling-factor", "2x2"};
    const std::vector<TFormatCase> cases{
        {"JPEG q100",
         {},
         {},
         jpegBase +
             QStringList{"-define", "jpeg:optimize-coding=false", "-quality", "100", "{out}"}},
        {"JPEG q90",
         {.JpegQuality = 90},
         {"--quality", "90"},
         jpegBase +
             QStringList{"-define", "jpeg:optimize-coding=false", "-quality", "90", "{out}"}},
        {"JPEG q85",
         {.JpegQuality = 85},
         {"--quality", "85"},
         jpegBase +
             QStringList{"-define", "jpeg:optimize-coding=false", "-quality", "85", "{out}"}},
        {"JPEG q85 progressive",
         {.JpegQuality = 85, .Progressive = true},
         {"--quality", "85", "--progressive"},
         jpegBase + QStringList{"-interlace", "JPEG", "-quality", "85", "{out}"}},
        {"WebP q85",
         {.Format = TBannerFormat::Webp, .WebpQuality = 85},
         {"--quality", "85"},
         {"cwebp", "-quiet", "-q", "85", "{in}", "-o", "{out}"}},
        {"WebP lossless",
         {.Format = TBannerFormat::Webp, .WebpLossless = true},
         {"--webp-lossless"},
         {"cwebp", "-quiet", "-lossless", "-exact", "{in}", "-o", "{out}"}},
        {"PNG", {.Format = TBannerFormat::Png}, {}, {"convert", "{in}", "-strip", "{out}"}},
        // Quality 60 is quantizer 25 (AvifQuantizer); avifenc 0.11 takes the quantizer
        // itself. Both: aom at speed 6, 4:2:0, full range, one thread.
        {"AVIF q60",
         {.Format = TBannerFormat::Avif},
         {},
         {"avifenc", "-j", "1", "-s", "6", "-y", "420", "--min", "25", "--max", "25", "{in}",
          "{out}"}},
    };

    std::printf("One %d x %d banner of the bench photo; medians of %d alternating runs, "
                "milliseconds wall / CPU\n\n",
                kBannerRect.width(), kBannerRect.height(), bench::kRounds);
    std::printf("| Case | BannerCut bytes | Other bytes | Size ratio | bannercut | Other "
                "command | Ratio (wall, CPU) | EncodeBanner alone |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const TFormatCase& c : cases) {
        const QString ext = BannerFormatExtension(c.Options.Format);
        const QString ours = work.filePath(QStringLiteral("bannercut.") + ext);
        const QString theirs = work.filePath(QStringLiteral("other.") + ext);
        const QStringList bannercut =
            QStringList{QStringLiteral(BANNERCUT_BINARY), "--cut", "0,0", "--size",
                        QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height())} +
            c.BannercutOptions + QStringList{"--out", ours, input};
        const QStringList reference = Filled(c.Reference, input, theirs);
        qsizetype encoded = 0;
        const std::vector<bench::SideTimes> times = bench::Alternate({
            {"bannercut", [&] { bench::RunProcess(bannercut); }},
            {QFileInfo(c.Reference.first()).fileName().toStdString(),
             [&] { bench::RunProcess(reference); }},
            {"encode", [&] { encoded = EncodeBanner(banner, c.Options).size(); }},
        });
        const qint64 ourSize = QFileInfo(ours).size();
        const qint64 theirSize = QFileInfo(theirs).size();
        if (ourSize != encoded) {
            std::fprintf(stderr, "%s: bannercut wrote %lld bytes, EncodeBanner gives %lld\n",
                         c.Name, static_cast<long long>(ourSize), static_cast<long long>(encoded));
            return 1;
        }
        std::printf("| %s | %lld | %lld (%s) | %.3f | %.1f / %.1f | %.1f / %.1f | %.2f, %.2f | "
                    "%.1f / %.1f |\n",
                    c.Name, static_cast<long long>(ourSize), static_cast<long long>(theirSize),
                    times[1].name.c_str(), double(ourSize) / double(theirSize), times[0].WallMs(),
                    times[0].CpuMs(), times[1].WallMs(), times[1].CpuMs(),
                    times[0].WallMs() / times[1].WallMs(), times[0].CpuMs() / times[1].CpuMs(),
                    times[2].WallMs(), times[2].CpuMs());
        std::fflush(stdout);
    }
    return 0;
}
