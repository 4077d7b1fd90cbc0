#pragma once

#include "core/Banner.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Writing banners to files: one banner encoded in memory, and a whole set of banners
// written into a folder by a worker pool.

enum class TBannerFormat { Jpeg, Bmp, Png };

// "jpg", "bmp", "png".
QString BannerFormatExtension(TBannerFormat format);

// The format a name or file extension stands for: "jpg", "jpeg", "bmp" or "png", in any
// case, with or without a leading dot; nothing for any other name.
std::optional<TBannerFormat> BannerFormatNamed(QString name);

// The banner's pixels as `format` stores them: PNG keeps a picture's transparency,
// JPEG and BMP get transparent pixels composed over white.
QImage BannerPixels(const TBanner& banner, TBannerFormat format);

// JPEG at quality 100, BMP and PNG (lossless): the banner's pixels encoded in memory.
// Throws EImagingError for an empty banner or when the encoder fails, EBannerError
// when the pixels cannot be allocated.
QByteArray EncodeBanner(const TBanner& banner, TBannerFormat format);

// "<base>_<number>.<ext>", number zero-padded to the width of `count` (_001 .. _400).
QString BatchFileName(const QString& baseName, qsizetype number, qsizetype count,
                      TBannerFormat format);

struct TBatchSaveResult {
    qsizetype written = 0; // files now on disk, complete
    bool cancelled = false;
    QString failedFile; // empty unless a file failed
    QString error;      // the failure's message (system reason included)
};
Q_DECLARE_METATYPE(TBatchSaveResult)

// Writes banners[i] as folder/BatchFileName(baseName, i + 1, n, format), encoding on a
// worker pool: each worker makes the pixels of one banner at a time, so memory stays
// flat whatever the number of banners. Each file is written whole beside its target,
// then all are synced once and renamed over their targets (a very large batch does so
// in parts), so a file on disk is always either the old one or the complete new one.
//
// Cancel() lets the files in flight finish and starts no more; the finished files are
// kept. A failure (disk full, folder not writable) stops the batch the same way and
// is reported with the file and the reason; no partial or temporary file is left.
class TBatchSaver : public QObject {
    Q_OBJECT
public:
    TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                TBannerFormat format, QObject* parent = nullptr);
    // Cancels a batch still running and waits for its files in flight.
    ~TBatchSaver() override;

    QStringList TargetPaths() const; // every file the batch will write, in order
    void Start();                    // asynchronous: returns at once
    void Cancel();                   // stops after the files in flight; any thread
    TBatchSaveResult Run();          // synchronous (command line, tests)
    // A saver runs one batch: Start() or Run(), once.

signals:
    // Emitted in the thread that called Start() (or Run()), done rising to total.
    void Progress(qsizetype done, qsizetype total);
    void Finished(const TBatchSaveResult& result);

private:
    struct TState;
    template <class Report> TBatchSaveResult Execute(Report&& report);

    const std::vector<TBanner> FBanners;
    const TBannerFormat FFormat;
    // Const, as the workers read it: a list shared with TargetPaths()'s copies must
    // never be detached by several threads at once.
    const QStringList FPaths;
    std::unique_ptr<TState> FState;
};
