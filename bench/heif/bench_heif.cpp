// Decoding a 12 MP HEIC photo (4000 x 3000, from the bench photo through heif-enc, x265 at
// quality 80) as the window loads it (LoadPictureFile: header check, libheif's decode,
// the rows into the picture) against libheif's own decode into interleaved RGB in this
// process (the same library and threads: the loader's overhead) and against libheif's
// heif-convert program writing the picture as a .y4m file (no encoding to speak of) to a
// file system in memory. Medians of 15 alternating runs, wall and CPU.
#include "bench/support/Alternating.h"
#include "bench/support/BenchPhoto.h"
#include "bench/support/Processes.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <cstdio>

namespace {

QString WorkRoot()
{
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                              : QDir::currentPath();
}

void DecodeWithLibheif(const QString& path)
{
    heif_context* context = heif_context_alloc();
    heif_context_read_from_file(context, QFile::encodeName(path).constData(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_image* image = nullptr;
    heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr);
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

} // namespace

int main()
{
    QTemporaryDir photoDir;
    const QString photo = bench::BenchPhoto(photoDir);
    QTemporaryDir work(QDir(WorkRoot()).filePath(QStringLiteral("bench-heif-XXXXXX")));
    const QString source = work.filePath(QStringLiteral("source.png"));
    const QString heic = work.filePath(QStringLiteral("photo.heic"));
    if (!DecodeJpegRegion(photo, QRect(1000, 500, 4000, 3000)).save(source, "PNG"))
        return 1;
    bench::RunProcess({QStringLiteral("heif-enc"), QStringLiteral("-q"), QStringLiteral("80"),
                       source, QStringLiteral("-o"), heic});
    const QString y4m = work.filePath(QStringLiteral("out.y4m"));
    QSize loaded;
    const std::vector<bench::SideTimes> times = bench::Alternate({
        {"loader", [&] { loaded = LoadPictureFile(heic).size(); }},
        {"libheif", [&] { DecodeWithLibheif(heic); }},
        {"heif-convert",
         [&] {
             bench::RunProcess(
                 {QStringLiteral("heif-convert"), QStringLiteral("--quiet"), heic, y4m});
         }},
    });
    std::printf("HEIC %d x %d (%lld bytes); medians of %d alternating runs, ms wall / CPU\n",
                loaded.width(), loaded.height(), static_cast<long long>(QFileInfo(heic).size()),
                bench::kRounds);
    for (const bench::SideTimes& side : times)
        std::printf("  %-13s %8.1f / %8.1f\n", side.name.c_str(), side.WallMs(), side.CpuMs());
    std::printf("HEIC 12 MP decode, loader against heif-convert: %.2f, %.2f (wall, CPU)\n",
                times[0].WallMs() / times[2].WallMs(), times[0].CpuMs() / times[2].CpuMs());
    return 0;
}
