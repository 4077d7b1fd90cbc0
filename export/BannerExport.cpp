#include "export/BannerExport.h"

#include "fileio/FileBatch.h"
#include "imaging/ImagingError.h"
#include "imaging/JpegCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <exception>

#include <sys/resource.h>

namespace {

QByteArray EncodeWithQt(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        throw EImagingError(
            QStringLiteral("%1 に変換できません。(%2)")
                .arg(QString::fromLatin1(format), writer.errorString())
                .toStdString());
    return bytes;
}

// How many written files may wait for their common sync and rename. Each holds its
// own descriptor until then, so a large grid is committed in parts that stay well
// inside the process's descriptor limit (read after the batch has raised it).
qsizetype PendingFileLimit()
{
    // Parts of this many files go to the disk while the next ones are encoded, so only
    // the last part's writing is waited for at the end.
    constexpr qsizetype PartSize = 64;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return PartSize;
    return std::clamp<qsizetype>((qsizetype(limit.rlim_cur) - 64) / 4, 8, PartSize);
}

} // namespace

QString BannerFormatExtension(TBannerFormat format)
{
    switch (format) {
    case TBannerFormat::Bmp:
        return QStringLiteral("bmp");
    case TBannerFormat::Png:
        return QStringLiteral("png");
    case TBannerFormat::Jpeg:
        break;
    }
    return QStringLiteral("jpg");
}

std::optional<TBannerFormat> BannerFormatNamed(QString name)
{
    if (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.toLower();
    if (name == QLatin1String("jpg") || name == QLatin1String("jpeg"))
        return TBannerFormat::Jpeg;
    if (name == QLatin1String("bmp"))
        return TBannerFormat::Bmp;
    if (name == QLatin1String("png"))
        return TBannerFormat::Png;
    return std::nullopt;
}

QImage BannerPixels(const TBanner& banner, TBannerFormat format)
{
    return format == TBannerFormat::Png ? banner.ToImageWithAlpha() : banner.ToImage();
}

QByteArray EncodeBanner(const TBanner& banner, TBannerFormat format)
{
    if (banner.IsEmpty())
        throw EImagingError("保存するバナーがありません。");
    const QImage& source = banner.Source();
    const QRect rect = banner.Rect();
    if (format == TBannerFormat::Jpeg && source.format() == QImage::Format_RGB32 &&
        source.rect().contains(rect)) {
        // The common case: the encoder reads the banner's rows in the picture itself.
        const uchar* first = source.constBits() + qsizetype(rect.y()) * source.bytesPerLine() +
                             qsizetype(rect.x()) * 4;
        return EncodeJpegRows(first, source.bytesPerLine(), rect.width(), rect.height(), 100);
    }
    const QImage image = BannerPixels(banner, format);
    switch (format) {
    case TBannerFormat::Bmp:
        return EncodeWithQt(image, "BMP");
    case TBannerFormat::Png:
        return EncodeWithQt(image, "PNG");
    case TBannerFormat::Jpeg:
        break;
    }
    return EncodeJpeg(image, 100);
}

QString BatchFileName(const QString& baseName, qsizetype number, qsizetype count,
                      TBannerFormat format)
{
    const int width = int(QString::number(std::max<qsizetype>(count, 1)).size());
    // Joined, not formatted: a base name may itself hold "%1".
    return baseName + QLatin1Char('_') + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0')) +
           QLatin1Char('.') + BannerFormatExtension(format);
}

// What the workers and the thread that waits for them share.
struct TBatchSaver::TState {
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> stop{false};     // cancel or failure: take no more banners
    std::atomic<qsizetype> next{0};    // the next banner to take
    QMutex mutex;                      // guards the members below
    QWaitCondition changed;
    qsizetype done = 0;       // files complete in the batch (committed or not)
    qsizetype committed = 0;  // files in place under their names
    int workersLeft = 0;
    QString failedFile;
    QString error;
    std::unique_ptr<QThread> thread;   // the waiting thread of Start()
};

namespace {

QStringList BatchPaths(const QString& folder, const QString& baseName, qsizetype count,
                       TBannerFormat format)
{
    const QDir dir(folder);
    QStringList paths;
    paths.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        paths.append(dir.filePath(BatchFileName(baseName, i + 1, count, format)));
    return paths;
}

} // namespace

TBatchSaver::TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                         TBannerFormat format, QObject* parent)
    : QObject(parent), FBanners(std::move(banners)), FFormat(format),
      FPaths(BatchPaths(folder, baseName, qsizetype(FBanners.size()), format)),
      FState(std::make_unique<TState>())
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

void TBatchSaver::Cancel()
{
    FState->cancelRequested = true;
    FState->stop = true;
}

template <class Report> TBatchSaveResult TBatchSaver::Execute(Report&& report)
{
    TState& state = *FState;
    const qsizetype total = qsizetype(FBanners.size());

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
                batch.Add(FPaths[index], EncodeBanner(FBanners[std::size_t(index)], FFormat));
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
    // One worker more than cores: the one committing a part mostly waits for the disk.
    const int workers = int(
        std::clamp<qsizetype>(QThread::idealThreadCount() + 1, 1, std::max<qsizetype>(total, 1)));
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
