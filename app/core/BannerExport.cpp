#include "BannerExport.h"

#include "FileWriting.h"
#include "ImagingError.h"
#include "JpegCodec.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <exception>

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

QByteArray EncodeBanner(const TBanner& banner, TBannerFormat format)
{
    if (banner.IsEmpty())
        throw EImagingError("保存するバナーがありません。");
    const QImage image = banner.ToImage();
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
    qsizetype done = 0;
    int workersLeft = 0;
    QString failedFile;
    QString error;
    std::unique_ptr<QThread> thread;   // the waiting thread of Start()
};

TBatchSaver::TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                         TBannerFormat format, QObject* parent)
    : QObject(parent), FBanners(std::move(banners)), FFormat(format),
      FState(std::make_unique<TState>())
{
    const QDir dir(folder);
    const qsizetype count = qsizetype(FBanners.size());
    FPaths.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        FPaths.append(dir.filePath(BatchFileName(baseName, i + 1, count, format)));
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

    // Each worker takes the next banner, makes its pixels, encodes them and writes the
    // file; the banners taken so far are always done or in flight, so a stop leaves
    // the finished files as a run from the first (less any that failed).
    auto work = [this, &state, total] {
        for (;;) {
            if (state.stop)
                break;
            const qsizetype index = state.next++;
            if (index >= total)
                break;
            try {
                SaveBytesToFile(EncodeBanner(FBanners[std::size_t(index)], FFormat),
                                FPaths[index]);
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
    const int workers = int(std::clamp<qsizetype>(QThread::idealThreadCount(), 1, std::max<qsizetype>(total, 1)));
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
    lock.relock();
    TBatchSaveResult result;
    result.written = state.done;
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
