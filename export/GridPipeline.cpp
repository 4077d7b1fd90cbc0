#include "export/GridPipeline.h"

#include "core/Banner.h"
#include "fileio/FileBatch.h"
#include "imaging/JpegBands.h"
#include "imaging/PictureMemory.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// The rows of the picture one row of the grid needs, and its banners.
struct TBandPlan {
    int Top = 0; // picture rows [Top, Bottom), at least one even for a row outside the picture
    int Bottom = 0;
    qsizetype First = 0; // banners [First, End)
    qsizetype End = 0;
};

std::vector<TBandPlan> PlanBands(const std::vector<QRect>& regions, int pictureHeight)
{
    std::vector<TBandPlan> bands;
    for (qsizetype i = 0; i < qsizetype(regions.size()); ++i) {
        const QRect& region = regions[std::size_t(i)];
        if (!bands.empty()) {
            const QRect& first = regions[std::size_t(bands.back().First)];
            if (region.top() == first.top() && region.height() == first.height()) {
                bands.back().End = i + 1;
                continue;
            }
        }
        // A band keeps the picture's edges where its regions cross them, so that a
        // region taken from the band is white where it is white in the picture.
        const int top = std::clamp(region.top(), 0, pictureHeight - 1);
        const int bottom = std::clamp(region.top() + region.height(), top + 1, pictureHeight);
        bands.push_back({top, bottom, i, i + 1});
    }
    return bands;
}

// A band's pixels in a memory mapping of their own, given back to the system as soon as
// the band is dropped. (From malloc, a band freed would raise its threshold for mappings,
// and later bands would stay in its heap, which seldom shrinks.)
QImage MappedImage(int width, int height)
{
    const qsizetype stride = qsizetype(width) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    void* pixels =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED)
        return QImage();
    auto* mapping = new std::pair<void*, std::size_t>(pixels, bytes);
    return QImage(
        static_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32,
        [](void* info) {
            auto* mapping = static_cast<std::pair<void*, std::size_t>*>(info);
            ::munmap(mapping->first, mapping->second);
            delete mapping;
        },
        mapping);
}

// The folder and those of its parents that do not exist yet, the deepest first.
QStringList MissingFolders(const QString& folder)
{
    QStringList missing;
    QString place = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(place)) {
        missing.append(place);
        const QString parent = QFileInfo(place).path();
        if (parent == place)
            break;
        place = parent;
    }
    return missing;
}

class TGridRun {
public:
    TGridRun(TJpegBands& picture, const std::vector<QRect>& regions, QSize bannerSize,
             const QString& folder, const QString& baseName, const TExportOptions& options,
             qint64 bandBudget)
        : FPicture(picture), FRegions(regions), FBannerSize(bannerSize), FFolder(folder),
          FOptions(options),
          FPaths(BatchFilePaths(folder, baseName, qsizetype(regions.size()), options.Format)),
          FBands(PlanBands(regions, picture.Size().height())), FImages(FBands.size()),
          FLeft(FBands.size())
    {
        for (std::size_t i = 0; i < FBands.size(); ++i)
            FLeft[i] = FBands[i].End - FBands[i].First;
        const qint64 bandBytes = qint64(picture.Size().width()) * 4 *
                                 (FBands.empty() ? 1 : FBands.front().Bottom - FBands.front().Top);
        FMaxHeld = int(std::clamp<qint64>(bandBudget / std::max<qint64>(bandBytes, 1), 2, 1 << 20));
        FSamples.resize(std::size_t(std::min(kRoomSampleBanners, Total())));
        // Files wait for the end of the decode, each with its descriptor open; past half
        // the descriptors the process may have, the bands budget gives way to the decode.
        rlimit limit{};
        FPendingCap = PendingFileLimit();
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            FPendingCap = std::max(FPendingCap, (qsizetype(limit.rlim_cur) - 64) / 2);
        else
            FPendingCap = std::numeric_limits<qsizetype>::max();
    }

    TStreamedGridResult Run(int workers)
    {
        TStreamedGridResult result;
        if (FRegions.empty())
            return result;
        const int threads = int(std::clamp<qsizetype>(
            workers > 0 ? workers : QThread::idealThreadCount() + 1, 1, Total() + 1));
        std::vector<std::thread> others;
        for (int i = 1; i < threads; ++i)
            others.emplace_back([this] { Work(); });
        Work();
        for (std::thread& thread : others)
            thread.join();

        if (FDecodeFailure) {
            FBatch.Discard();
            for (const QString& made : FMadeFolders)
                QDir().rmdir(made);
            std::rethrow_exception(FDecodeFailure);
        }
        if (!FRoomProblem.isEmpty()) {
            result.RoomProblem = FRoomProblem;
            return result;
        }
        // The finished files are kept after a failure too.
        Commit();
        result.Saved.written = FCommitted;
        result.Saved.failedFile = FFailedFile;
        result.Saved.error = FError;
        return result;
    }

private:
    qsizetype Total() const { return qsizetype(FRegions.size()); }
    std::size_t DecodeSteps() const { return FBands.size() + 1; } // the bands, then the rest

    void Work()
    {
        std::unique_lock lock(FLock);
        for (;;) {
            if (FStop)
                return;
            while (FNextBand < FBands.size() && FBands[FNextBand].End <= FNext)
                ++FNextBand;
            const bool decodeLeft = FStepsDone + (FDecoding ? 1 : 0) < DecodeSteps();
            const bool encodeReady = FNext < Total() && FNextBand < FStepsDone &&
                                     (FRoomChecked || FNext < qsizetype(FSamples.size())) &&
                                     (FPictureDone || FBatch.Count() < FPendingCap);
            const bool mayHoldMore = FHeld < FMaxHeld || !FRoomChecked ||
                                     (!FPictureDone && FBatch.Count() >= FPendingCap);
            if (!FDecoding && decodeLeft && (mayHoldMore || FStepsDone >= FBands.size())) {
                const std::size_t step = FStepsDone;
                FDecoding = true;
                if (step < FBands.size())
                    ++FHeld;
                lock.unlock();
                QImage band;
                try {
                    band = Decode(step);
                } catch (...) {
                    lock.lock();
                    FDecodeFailure = std::current_exception();
                    FStop = true;
                    FChanged.notify_all();
                    return;
                }
                lock.lock();
                if (step < FBands.size())
                    FImages[step] = std::move(band);
                else
                    FPictureDone = true;
                ++FStepsDone;
                FDecoding = false;
                FChanged.notify_all();
                continue;
            }
            if (encodeReady) {
                const qsizetype index = FNext++;
                const std::size_t bandIndex = FNextBand;
                QImage band = FImages[bandIndex];
                lock.unlock();
                const bool done = Encode(index, FBands[bandIndex], band);
                band = QImage(); // before the count: the last one leaves the band unshared
                lock.lock();
                if (!done)
                    return;
                if (--FLeft[bandIndex] == 0) {
                    // Its memory goes to a later band of the same size, with no new pages.
                    FSpare.push_back(std::move(FImages[bandIndex]));
                    FImages[bandIndex] = QImage();
                    --FHeld;
                }
                FChanged.notify_all();
                continue;
            }
            if (FNext >= Total() && !decodeLeft)
                return;
            FChanged.wait(lock);
        }
    }

    // Decodes the rows of band `step` into a new image, or, after the last band, the rest
    // of the picture (checking it whole). Only the decoding worker calls it.
    QImage Decode(std::size_t step)
    {
        if (step == FBands.size()) {
            FPrevious = QImage();
            FPicture.Pass(FPicture.Size().height());
            return {};
        }
        const TBandPlan& plan = FBands[step];
        const int width = FPicture.Size().width();
        QImage band = SpareBand(width, plan.Bottom - plan.Top);
        if (band.isNull())
            band = MappedImage(width, plan.Bottom - plan.Top);
        if (band.isNull())
            RaiseOutOfPictureMemory(FPicture.Path(), width, plan.Bottom - plan.Top);
        FPicture.Tag(band);
        uchar* const bits = band.bits();
        const qsizetype stride = band.bytesPerLine();
        // Rows the band shares with the one before (grid rows overlap by a row) are copied.
        const int decoded = FPicture.NextRow();
        if (plan.Top < decoded && !FPrevious.isNull()) {
            const int rows = std::min(decoded, plan.Bottom) - plan.Top;
            const uchar* from = FPrevious.constBits() +
                                qsizetype(plan.Top - FPreviousTop) * FPrevious.bytesPerLine();
            for (int row = 0; row < rows; ++row)
                std::memcpy(bits + row * stride, from + row * FPrevious.bytesPerLine(),
                            std::size_t(width) * 4);
        }
        FPicture.Pass(plan.Top); // rows no banner needs
        const int first = std::max(plan.Top, FPicture.NextRow());
        FPicture.Read(bits + qsizetype(first - plan.Top) * stride, stride, plan.Bottom);
        // Only the rows the next band shares are kept for it, not the whole band.
        FPrevious = QImage();
        if (step + 1 < FBands.size() && FBands[step + 1].Top < plan.Bottom) {
            FPreviousTop = FBands[step + 1].Top;
            FPrevious = band.copy(0, FPreviousTop - plan.Top, width, plan.Bottom - FPreviousTop);
            if (FPrevious.isNull())
                RaiseOutOfPictureMemory(FPicture.Path(), width, plan.Bottom - FPreviousTop);
        }
        return band;
    }

    // A dropped band's image of this size, no longer shared, or nothing.
    QImage SpareBand(int width, int height)
    {
        std::lock_guard lock(FLock);
        for (auto spare = FSpare.begin(); spare != FSpare.end(); ++spare) {
            if (spare->width() == width && spare->height() == height) {
                QImage band = std::move(*spare);
                FSpare.erase(spare);
                return band;
            }
        }
        FSpare.clear(); // bands of another size: the rows ahead will not use them
        return QImage();
    }

    // Encodes banner `index` from its band and hands the file to the batch; false when the
    // grid stops.
    bool Encode(qsizetype index, const TBandPlan& plan, const QImage& band)
    {
        try {
            const QRect region = FRegions[std::size_t(index)].translated(0, -plan.Top);
            QByteArray bytes = EncodeBanner(TBanner(band, region, FBannerSize), FOptions, 1);
            if (index < qsizetype(FSamples.size()))
                return KeepSample(index, std::move(bytes));
            FBatch.Add(FPaths[index], bytes);
        } catch (const std::exception& failure) {
            Fail(FPaths[index], QString::fromUtf8(failure.what()));
            return false;
        }
        if (PictureDone() && FBatch.Count() >= PendingFileLimit()) {
            std::lock_guard committing(FCommitLock);
            if (FBatch.Count() >= PendingFileLimit())
                Commit();
        }
        return !Stopped();
    }

    // The first banners wait in memory until they tell whether the grid fits the disk.
    bool KeepSample(qsizetype index, QByteArray bytes)
    {
        {
            std::lock_guard lock(FLock);
            FSamples[std::size_t(index)] = std::move(bytes);
            if (++FSamplesDone < qsizetype(FSamples.size()))
                return true;
        }
        const QString problem = RoomProblemOf(FFolder, FPaths, [this] {
            qint64 largest = 0;
            for (const QByteArray& sample : FSamples)
                largest = std::max<qint64>(largest, sample.size());
            return largest;
        });
        if (!problem.isEmpty()) {
            std::lock_guard lock(FLock);
            FRoomProblem = problem;
            FStop = true;
            FChanged.notify_all();
            return false;
        }
        const QStringList missing = MissingFolders(FFolder);
        if (const QString failure = MakeFolder(FFolder); !failure.isEmpty()) {
            Fail(FFolder, failure);
            return false;
        }
        FMadeFolders = missing;
        for (std::size_t i = 0; i < FSamples.size(); ++i) {
            try {
                FBatch.Add(FPaths[qsizetype(i)], FSamples[i]);
            } catch (const std::exception& failure) {
                Fail(FPaths[qsizetype(i)], QString::fromUtf8(failure.what()));
                return false;
            }
            FSamples[i] = QByteArray();
        }
        std::lock_guard lock(FLock);
        FRoomChecked = true;
        FChanged.notify_all();
        return true;
    }

    // Syncs and renames what the batch holds; a failure stops the grid.
    void Commit()
    {
        try {
            const qsizetype committed = FBatch.Commit();
            std::lock_guard lock(FLock);
            FCommitted += committed;
        } catch (const std::exception& failure) {
            // The sync or a rename failed: the message names the file.
            Fail(QFileInfo(FPaths.value(0)).absolutePath(), QString::fromUtf8(failure.what()));
        }
    }

    void Fail(const QString& file, const QString& error)
    {
        std::lock_guard lock(FLock);
        if (FFailedFile.isEmpty()) {
            FFailedFile = file;
            FError = error;
        }
        FStop = true;
        FChanged.notify_all();
    }

    bool PictureDone()
    {
        std::lock_guard lock(FLock);
        return FPictureDone;
    }

    bool Stopped()
    {
        std::lock_guard lock(FLock);
        return FStop;
    }

    TJpegBands& FPicture;
    const std::vector<QRect>& FRegions;
    const QSize FBannerSize;
    const QString FFolder;
    const TExportOptions FOptions;
    const QStringList FPaths;
    const std::vector<TBandPlan> FBands;
    int FMaxHeld = 2;
    qsizetype FPendingCap = 0;

    TFileBatch FBatch;
    std::mutex FCommitLock;
    QStringList FMadeFolders; // set once, before any file is added

    // The decoding worker's own: the band before, whose last rows the next one shares.
    QImage FPrevious;
    int FPreviousTop = 0;

    std::mutex FLock; // guards what follows
    std::condition_variable FChanged;
    std::vector<QImage> FImages;  // the decoded bands still needed
    std::vector<QImage> FSpare;   // dropped bands whose memory a later band may take
    std::vector<qsizetype> FLeft; // each band's banners not yet written
    std::size_t FStepsDone = 0;   // decode steps done
    bool FDecoding = false;
    bool FPictureDone = false; // every row decoded and the file checked whole
    int FHeld = 0;             // bands decoded or being decoded, not yet dropped
    qsizetype FNext = 0;       // the next banner to encode
    std::size_t FNextBand = 0; // its band
    std::vector<QByteArray> FSamples;
    qsizetype FSamplesDone = 0;
    bool FRoomChecked = false;
    bool FStop = false;
    QString FRoomProblem;
    std::exception_ptr FDecodeFailure;
    qsizetype FCommitted = 0;
    QString FFailedFile;
    QString FError;
};

} // namespace

TStreamedGridResult SaveStreamedGrid(TJpegBands& picture, const std::vector<QRect>& regions,
                                     QSize bannerSize, const QString& folder,
                                     const QString& baseName, const TExportOptions& options,
                                     int workers, qint64 bandBudgetBytes)
{
    return TGridRun(picture, regions, bannerSize, folder, baseName, options,
                    bandBudgetBytes > 0 ? bandBudgetBytes : kGridBandBudget)
        .Run(workers);
}
