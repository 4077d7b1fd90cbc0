#include "export/BannerExport.h"

#include "export/EncoderSettings.h"
#include "export/SizeCap.h"
#include "fileio/FileBatch.h"
#include "fileio/SafeFile.h"
#include "imaging/AvifEncoder.h"
#include "imaging/ColourProfile.h"
#include "imaging/ImageWriting.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureMemory.h"
#include "imaging/WebpCodec.h"
#include "imaging/WebpProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

TDiskSpaceSource& DiskSpaceSource()
{
    static TDiskSpaceSource source;
    return source;
}

// "1.2 GB", "300 MB", "800 バイト"; rounded up or down to the figure shown.
QString ByteSizeText(qint64 bytes, bool roundUp)
{
    if (bytes < 1024)
        return QCoreApplication::translate("BannerExport", "%1 バイト").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    const double scale = value < 10 ? 10 : 1;
    value = (roundUp ? std::ceil(value * scale) : std::floor(value * scale)) / scale;
    return QStringLiteral("%1 %2").arg(QString::number(value, 'f', scale > 1 ? 1 : 0),
                                       QString::fromLatin1(units[unit]));
}

// The bytes a file holds on disk now (whole blocks); 0 when there is none.
qint64 AllocatedBytes(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return 0;
    // A small file kept inside the file system's own records counts by its length.
    return std::max<qint64>(qint64(info.st_blocks) * 512, qint64(info.st_size));
}

} // namespace

// Read after a batch has raised the process's descriptor limit; parts of at most 64 files
// go to the disk while the next ones are encoded, so only the last part's writing is
// waited for at the end.
qsizetype PendingFileLimit()
{
    constexpr qsizetype PartSize = 64;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return PartSize;
    return std::clamp<qsizetype>((qsizetype(limit.rlim_cur) - 64) / 4, 8, PartSize);
}

QString MakeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (!error)
        return {};
    return folder +
           QCoreApplication::translate("BannerExport", "\r\nフォルダーを作成できません。") +
           QString::fromStdString(SystemErrorText(error.value()));
}

void SetDiskSpaceSource(TDiskSpaceSource source)
{
    DiskSpaceSource() = std::move(source);
}

std::optional<TDiskSpace> DiskSpaceOf(const QString& folder)
{
    if (DiskSpaceSource())
        return DiskSpaceSource()(folder);
    QString place = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo::exists(place)) {
        const QString parent = QFileInfo(place).path();
        if (parent == place)
            return std::nullopt;
        place = parent;
    }
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(place).constData(), &info) != 0)
        return std::nullopt;
    return TDiskSpace{qint64(info.f_bavail) * qint64(info.f_frsize),
                      std::max<qint64>(1, qint64(info.f_frsize))};
}

QString NoRoomMessage(qint64 needed, qint64 available)
{
    return QCoreApplication::translate("BannerExport",
                                       "保存先の空き容量が足りません。必要: 約 %1、空き: %2")
        .arg(ByteSizeText(needed, true), ByteSizeText(available, false));
}

QString BannerFormatExtension(TBannerFormat format)
{
    switch (format) {
    case TBannerFormat::Bmp:
        return QStringLiteral("bmp");
    case TBannerFormat::Png:
        return QStringLiteral("png");
    case TBannerFormat::Webp:
        return QStringLiteral("webp");
    case TBannerFormat::Avif:
        return QStringLiteral("avif");
    case TBannerFormat::Jpeg:
        break;
    }
    return QStringLiteral("jpg");
}

QImage BannerPixels(const TBanner& banner, TBannerFormat format, int threads)
{
    return format == TBannerFormat::Png || format == TBannerFormat::Webp ||
                   format == TBannerFormat::Avif
               ? banner.ToImageWithAlpha(threads)
               : banner.ToImage(threads);
}

QByteArray EncodeBanner(const TBanner& banner, const TExportOptions& options, int threads)
{
    if (options.MaxFileBytes > 0)
        return EncodeBannerSized(banner, options, threads).Bytes;
    if (banner.IsEmpty())
        throw EImagingError(
            QCoreApplication::translate("BannerExport", "保存するバナーがありません。")
                .toStdString());
    const TBannerFormat format = options.Format;
    const QImage& source = banner.Source();
    const QRect rect = banner.Rect();
    // The picture's colour profile is saved with the pixels as they are, or the pixels
    // are converted to sRGB and saved without one.
    const bool toSrgb = options.ConvertToSrgb && !EmbeddedProfile(source).isEmpty();
    if (format == TBannerFormat::Jpeg && !toSrgb && !banner.IsScaled() &&
        source.format() == QImage::Format_RGB32 && source.rect().contains(rect)) {
        // The common case: the encoder reads the banner's rows in the picture itself.
        const uchar* first = source.constBits() + qsizetype(rect.y()) * source.bytesPerLine() +
                             qsizetype(rect.x()) * 4;
        return EncodeJpegRows(first, source.bytesPerLine(), rect.width(), rect.height(),
                              JpegEncodingOf(options), EmbeddedProfile(source));
    }
    QImage image = BannerPixels(banner, format, threads);
    if (toSrgb) {
        image = ConvertedToSrgb(image);
        if (image.isNull())
            throw EImagingError(
                OutOfPictureMemoryText(banner.Width(), banner.Height()).toStdString());
    }
    switch (format) {
    case TBannerFormat::Bmp:
        return EncodeImage(image, "BMP"); // Qt's BMP writer saves no profile
    case TBannerFormat::Png:
        return EncodeImage(image, "PNG");
    case TBannerFormat::Webp:
        return WebpWithIccProfile(EncodeWebp(image, WebpEncodingOf(options)),
                                  EmbeddedProfile(image));
    case TBannerFormat::Avif:
        return EncodeAvif(image, AvifEncodingOf(options), EmbeddedProfile(image));
    case TBannerFormat::Jpeg:
        break;
    }
    return EncodeJpeg(image, JpegEncodingOf(options), EmbeddedProfile(image));
}

QByteArray EncodeBanner(const TBanner& banner, TBannerFormat format)
{
    return EncodeBanner(banner, TExportOptions{.Format = format});
}

void SaveBanner(const TBanner& banner, const TExportOptions& options, const QString& path)
{
    SaveBytesToFile(EncodeBanner(banner, options), path);
}

void SaveBanner(const TBanner& banner, TBannerFormat format, const QString& path)
{
    SaveBanner(banner, TExportOptions{.Format = format}, path);
}

QString BatchFileName(const QString& baseName, qsizetype number, qsizetype count,
                      TBannerFormat format)
{
    const int width = int(QString::number(std::max<qsizetype>(count, 1)).size());
    // Joined, not formatted: a base name may itself hold "%1".
    return baseName + QLatin1Char('_') +
           QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')) + QLatin1Char('.') +
           BannerFormatExtension(format);
}

// What the workers and the thread that waits for them share.
struct TBatchSaver::TState {
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> stop{false};  // cancel or failure: take no more banners
    std::atomic<qsizetype> next{0}; // the next banner to take
    QMutex mutex;                   // guards the members below
    QWaitCondition changed;
    qsizetype done = 0;      // files complete in the batch (committed or not)
    qsizetype committed = 0; // files in place under their names
    int workersLeft = 0;
    QString failedFile;
    QString error;
    std::unique_ptr<QThread> thread; // the waiting thread of Start()
};

QStringList BatchFilePaths(const QString& folder, const QString& baseName, qsizetype count,
                           TBannerFormat format)
{
    const QDir dir(folder);
    QStringList paths;
    paths.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        paths.append(dir.filePath(BatchFileName(baseName, i + 1, count, format)));
    return paths;
}

TBatchSaver::TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                         const TExportOptions& options, QObject* parent)
    : QObject(parent), FBanners(std::move(banners)), FFolder(std::move(folder)), FOptions(options),
      FPaths(BatchFilePaths(FFolder, baseName, qsizetype(FBanners.size()), options.Format)),
      FState(std::make_unique<TState>())
{
}

TBatchSaver::TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                         TBannerFormat format, QObject* parent)
    : TBatchSaver(std::move(banners), std::move(folder), std::move(baseName),
                  TExportOptions{.Format = format}, parent)
{
}

TBatchSaver::~TBatchSaver()
{
    if (FState->thread) {
        Cancel();
        FState->thread->wait();
    }
}

QStringList TBatchSaver::TargetPaths() const
{
    return FPaths;
}

qint64 TBatchSaver::EstimatedBytes(qint64 blockSize) const
{
    blockSize = std::max<qint64>(blockSize, 1);
    auto inBlocks = [blockSize](qint64 bytes) {
        return (bytes + blockSize - 1) / blockSize * blockSize;
    };
    // Capped banners were all measured: their sizes are known.
    if (!FCappedSizes.empty()) {
        qint64 total = 0;
        for (const qint64 bytes : FCappedSizes)
            total += inBlocks(bytes);
        return total;
    }
    return inBlocks(LargestSample()) * qint64(FBanners.size());
}

int TBatchSaver::WorkerCount() const
{
    // One worker more than cores: the one committing a part mostly waits for the disk.
    return int(std::clamp<qsizetype>(FWorkers > 0 ? FWorkers : QThread::idealThreadCount() + 1, 1,
                                     std::max<qsizetype>(qsizetype(FBanners.size()), 1)));
}

QString TBatchSaver::CapProblem() const
{
    const std::size_t count = FBanners.size();
    std::vector<qint64> sizes(count);
    std::vector<TExportOptions> options(count, FOptions);
    std::vector<QString> errors(count);
    std::vector<std::size_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = i;
    QThreadPool pool;
    pool.setMaxThreadCount(WorkerCount());
    QtConcurrent::blockingMap(&pool, indexes, [&](std::size_t i) {
        try {
            const TSizedEncoding found =
                EncodeBannerSized(FBanners[i], FOptions, pool.maxThreadCount() > 1 ? 1 : 0);
            sizes[i] = found.Bytes.size();
            options[i] = OptionsFound(FOptions, found);
        } catch (const std::exception& failure) {
            errors[i] = QString::fromUtf8(failure.what());
        }
    });
    for (std::size_t i = 0; i < count; ++i)
        if (!errors[i].isEmpty())
            return FPaths[qsizetype(i)] + QStringLiteral("\r\n") + errors[i];
    FCappedSizes = std::move(sizes);
    FCappedOptions = std::move(options);
    return {};
}

// Banners of one size encode to about the same size; the largest of the first few
// stands for all of them.
qint64 TBatchSaver::LargestSample() const
{
    // Capped banners were all measured: their sizes are known.
    if (!FCappedSizes.empty())
        return *std::max_element(FCappedSizes.begin(), FCappedSizes.end());
    qint64 largest = 0;
    for (std::size_t i = 0; i < std::min(std::size_t(kRoomSampleBanners), FBanners.size()); ++i)
        largest = std::max<qint64>(largest, EncodeBanner(FBanners[i], FOptions).size());
    return largest;
}

QString TBatchSaver::RoomProblem() const
{
    if (FBanners.empty())
        return {};
    if (FOptions.MaxFileBytes > 0)
        if (QString problem = CapProblem(); !problem.isEmpty())
            return problem;
    return RoomProblemOf(FFolder, FPaths, [this] { return LargestSample(); });
}

QString RoomProblemOf(const QString& folder, const QStringList& paths,
                      const std::function<qint64()>& largestSample)
{
    const std::optional<TDiskSpace> space = DiskSpaceOf(folder);
    if (!space)
        return {};
    // The files the batch replaces give their room back. The folder is listed once, so
    // that a large grid into a new or sparse folder costs no look-up per file.
    qint64 replaced = 0;
    const QDir dir(folder);
    const QStringList present =
        dir.exists() ? dir.entryList(QDir::Files | QDir::Hidden | QDir::System) : QStringList();
    if (!present.isEmpty()) {
        const QSet<QString> names(present.begin(), present.end());
        for (const QString& path : paths)
            if (names.contains(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)))
                replaced += AllocatedBytes(path);
    }
    const qint64 blockSize = std::max<qint64>(space->BlockSize, 1);
    const qint64 perFile = (largestSample() + blockSize - 1) / blockSize * blockSize;
    const qint64 needed = perFile * qint64(paths.size());
    if (needed - replaced <= space->Available)
        return {};
    return NoRoomMessage(needed - replaced, space->Available);
}

void TBatchSaver::SetWorkerCount(int workers)
{
    FWorkers = std::max(workers, 0);
}

void TBatchSaver::Cancel()
{
    FState->cancelRequested = true;
    FState->stop = true;
}

template <class Report> TBatchSaveResult TBatchSaver::Execute(Report&& report)
{
    TState& state = *FState;
    const qsizetype total = qsizetype(FBanners.size());
    if (total > 0) {
        if (const QString failure = MakeFolder(FFolder); !failure.isEmpty()) {
            TBatchSaveResult result;
            result.failedFile = FFolder;
            result.error = failure;
            return result;
        }
    }

    const int workers = WorkerCount();
    // The banners are what runs in parallel: a scaled one is resampled on its worker alone.
    // Threads of its own gain nothing once the workers fill the cores (on two cores the
    // same time for some 5 % more CPU, bench_resample GridInWorkers) and would start
    // cores x cores threads on a larger machine.
    const int resampleThreads = workers > 1 ? 1 : 0;

    // Each worker takes the next banner, makes its pixels, encodes them and writes a
    // complete temporary file; the banners taken so far are always done or in flight,
    // so a stop leaves the finished files as a run from the first (less any that
    // failed). They are synced and renamed in parts by the worker that fills a part,
    // while the others go on encoding, and the last part at the end.
    TFileBatch batch;
    const qsizetype pendingLimit = PendingFileLimit();
    QMutex commitLock;
    // Commits what was added; a failure stops the batch. Called without the lock.
    auto commit = [&] {
        try {
            // Counted by the commit itself: other workers may add files meanwhile.
            const qsizetype committed = batch.Commit();
            QMutexLocker lock(&state.mutex);
            state.committed += committed;
        } catch (const std::exception& failure) {
            QMutexLocker lock(&state.mutex);
            if (state.failedFile.isEmpty()) {
                // The sync or a rename failed: the message names the file.
                state.failedFile = QFileInfo(FPaths.value(0)).absolutePath();
                state.error = QString::fromUtf8(failure.what());
            }
            state.stop = true;
        }
    };
    auto work = [&, total] {
        for (;;) {
            if (state.stop)
                break;
            const qsizetype index = state.next++;
            if (index >= total)
                break;
            try {
                const std::size_t at = std::size_t(index);
                batch.Add(FPaths[index],
                          EncodeBanner(FBanners[at],
                                       FCappedOptions.empty() ? FOptions : FCappedOptions[at],
                                       resampleThreads));
                if (batch.Count() >= pendingLimit) {
                    QMutexLocker committing(&commitLock);
                    if (batch.Count() >= pendingLimit)
                        commit();
                }
            } catch (const std::exception& failure) {
                QMutexLocker lock(&state.mutex);
                if (state.failedFile.isEmpty()) {
                    state.failedFile = FPaths[index];
                    state.error = QString::fromUtf8(failure.what());
                }
                state.stop = true;
                state.changed.wakeAll();
                break;
            }
            QMutexLocker lock(&state.mutex);
            ++state.done;
            state.changed.wakeAll();
        }
        QMutexLocker lock(&state.mutex);
        --state.workersLeft;
        state.changed.wakeAll();
    };

    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    {
        QMutexLocker lock(&state.mutex);
        state.workersLeft = workers;
    }
    std::vector<QFuture<void>> futures;
    for (int i = 0; i < workers; ++i)
        futures.push_back(QtConcurrent::run(&pool, work));

    // Progress is reported from this thread, never from a worker.
    QMutexLocker lock(&state.mutex);
    qsizetype reported = 0;
    while (state.workersLeft > 0 || reported != state.done) {
        if (reported != state.done) {
            reported = state.done;
            lock.unlock();
            report(reported, total);
            lock.relock();
            continue;
        }
        state.changed.wait(&state.mutex);
    }
    lock.unlock();
    for (QFuture<void>& future : futures)
        future.waitForFinished();
    // Finished files are kept after a cancel or a failure too.
    commit();
    lock.relock();
    TBatchSaveResult result;
    result.written = state.committed;
    result.cancelled = state.cancelRequested && state.done < total && state.failedFile.isEmpty();
    result.failedFile = state.failedFile;
    result.error = state.error;
    return result;
}

TBatchSaveResult TBatchSaver::Run()
{
    const TBatchSaveResult result =
        Execute([this](qsizetype done, qsizetype total) { emit Progress(done, total); });
    emit Finished(result);
    return result;
}

void TBatchSaver::Start()
{
    if (FState->thread)
        return; // one batch per saver
    // The waiting runs on a thread of its own; its reports come back to this object's
    // thread as queued calls, in order, and are dropped if the saver is gone.
    FState->thread.reset(QThread::create([this] {
        const TBatchSaveResult result = Execute([this](qsizetype done, qsizetype total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(
            this, [this, result] { emit Finished(result); }, Qt::QueuedConnection);
    }));
    FState->thread->start();
}

#include "moc_BannerExport.cpp"
