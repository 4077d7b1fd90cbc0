// grid_paths whole|stream PHOTO FOLDER COLUMNSxROWS WIDTHxHEIGHT: the grid of
// bannercut --grid without the command line around it, by either path: the picture loaded
// whole and then its banners written by the batch saver (the program's way before the
// streamed grid), or the streamed grid. Run by scripts/bench-stream.sh as "before" and
// "after" in one build.
#include "core/CutGeometry.h"
#include "export/BannerExport.h"
#include "export/GridPipeline.h"
#include "imaging/JpegBands.h"
#include "imaging/PictureLoader.h"

#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    int columns = 0, rows = 0, width = 0, height = 0;
    if (argc != 6 || std::sscanf(argv[4], "%dx%d", &columns, &rows) != 2 ||
        std::sscanf(argv[5], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: grid_paths whole|stream PHOTO FOLDER COLSxROWS WxH\n");
        return 2;
    }
    const bool stream = std::strcmp(argv[1], "stream") == 0;
    const QString photo = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[3]);
    const QString base = QFileInfo(photo).completeBaseName();
    const QSize size(width, height);
    try {
        TBatchSaveResult result;
        if (stream) {
            const auto bands = TJpegBands::Open(photo, TOrientationRule::Upright);
            if (!bands) {
                std::fprintf(stderr, "the photo does not stream\n");
                return 1;
            }
            const TGridPlan plan = PlanGrid(bands->Size(), size, columns, rows);
            std::vector<QRect> regions;
            plan.ForEachOrigin([&](QPoint origin) { regions.push_back(QRect(origin, size)); });
            result = SaveStreamedGrid(*bands, regions, size, folder, base, {}).Saved;
        } else {
            const QImage picture = LoadPictureFile(photo);
            const TGridPlan plan = PlanGrid(picture.size(), size, columns, rows);
            std::vector<TBanner> banners;
            plan.ForEachOrigin(
                [&](QPoint origin) { banners.push_back(TBanner(picture, QRect(origin, size))); });
            TBatchSaver saver(std::move(banners), folder, base, TExportOptions{});
            if (!saver.RoomProblem().isEmpty())
                return 1;
            result = saver.Run();
        }
        if (!result.failedFile.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
            return 1;
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
