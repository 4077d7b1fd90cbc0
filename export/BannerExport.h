#pragma once

#include "core/Banner.h"
#include "core/BannerFormat.h"
#include "export/ExportOptions.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Writing banners to files: one banner encoded in memory and saved, and a whole set of
// banners written into a folder by a worker pool.

// "jpg", "bmp", "png", "webp".
QString BannerFormatExtension(TBannerFormat format);

// The banner's pixels as `format` stores them: PNG and WebP keep a picture's
// transparency, JPEG and BMP get transparent pixels composed over white. A scaled banner
// is resampled by `threads` threads (0: as many as the cores).
QImage BannerPixels(const TBanner& banner, TBannerFormat format, int threads = 0);

// The format with its default choices (JPEG at quality 100, BMP, PNG, WebP at 85):
// EncodeBanner below with the default options.
QByteArray EncodeBanner(const TBanner& banner, TBannerFormat format);

// The banner's pixels encoded in memory as the options say: JPEG (quality, progressive
// scans, optimised Huffman tables, 4:2:0 or 4:4:4 chroma), lossy or lossless WebP, PNG
// or BMP; the default options give the program's classic JPEG at quality 100. JPEG, PNG
// and WebP embed the picture's colour profile (its bytes as read) with the pixels
// unchanged, or, with ConvertToSrgb, carry the pixels converted to sRGB and no profile.
// Nothing else of the picture's file is ever written (no Exif, text or thumbnail); a
// picture without a profile gives the bytes it always gave. BMP carries no profile.
// With options.MaxFileBytes, the file is kept within it (EncodeBannerSized,
// export/SizeCap.h). Throws EImagingError for an empty banner or when the encoder fails
// (or the file cannot be kept within the cap), EBannerError when the pixels cannot be
// allocated. `threads` is BannerPixels's.
QByteArray EncodeBanner(const TBanner& banner, const TExportOptions& options, int threads = 0);

// EncodeBanner, then the file replaced safely (SaveBytesToFile): a failing encoder
// touches no file. Throws as EncodeBanner does, and EFileWriteError when the file
// cannot be written.
void SaveBanner(const TBanner& banner, const TExportOptions& options, const QString& path);
void SaveBanner(const TBanner& banner, TBannerFormat format, const QString& path);

// "<base>_<number>.<ext>", number zero-padded to the width of `count` (_001 .. _400).
QString BatchFileName(const QString& baseName, qsizetype number, qsizetype count,
                      TBannerFormat format);

// The room on the file system a folder is on: the bytes an ordinary user may still write
// (f_bavail x f_frsize) and the size of its blocks, which every file fills whole.
struct TDiskSpace {
    qint64 Available = 0;
    qint64 BlockSize = 1;
};

// The room where `folder` is, or would be once made: for a folder that does not exist
// yet, that of its nearest existing parent. Nothing when the system cannot tell.
std::optional<TDiskSpace> DiskSpaceOf(const QString& folder);

// Makes a missing folder and its missing parents. Empty when the folder is there; else
// the folder, a line break and the system's reason.
QString MakeFolder(const QString& folder);

// Tests may stand in for the file system; an empty function restores it.
using TDiskSpaceSource = std::function<std::optional<TDiskSpace>(const QString& folder)>;
void SetDiskSpaceSource(TDiskSpaceSource source);

// The refusal of a batch that does not fit: what it needs and what is free, as sizes for
// people ("800 バイト", "12 KB", "1.2 GB": units of 1024, one decimal below 10), the need
// rounded up and the room down so that the two never read alike.
QString NoRoomMessage(qint64 needed, qint64 available);

struct TBatchSaveResult {
    qsizetype written = 0; // files now on disk, complete
    bool cancelled = false;
    QString failedFile; // empty unless a file failed
    QString error;      // the failure's message (system reason included)
};
Q_DECLARE_METATYPE(TBatchSaveResult)

// Writes banners[i] as folder/BatchFileName(baseName, i + 1, n, format), encoded as the
// options say (`format` is theirs), on a worker pool: each worker makes the pixels of one
// banner at a time, so memory stays flat whatever the number of banners. Each file is written whole
// beside its target, then all are synced once and renamed over their targets (a very large batch
// does so in parts), so a file on disk is always either the old one or the complete new one.
//
// A missing folder is made first, with its missing parents.
//
// Cancel() lets the files in flight finish and starts no more; the finished files are
// kept. A failure (disk full, folder not writable) stops the batch the same way and
// is reported with the file and the reason; no partial or temporary file is left.
class TBatchSaver : public QObject {
    Q_OBJECT
public:
    TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                const TExportOptions& options, QObject* parent = nullptr);
    TBatchSaver(std::vector<TBanner> banners, QString folder, QString baseName,
                TBannerFormat format, QObject* parent = nullptr);
    // Cancels a batch still running and waits for its files in flight.
    ~TBatchSaver() override;

    QStringList TargetPaths() const; // every file the batch will write, in order
    // What the batch takes on disk, estimated from its first banners encoded: the
    // largest of them, in whole blocks, for every banner.
    qint64 EstimatedBytes(qint64 blockSize) const;
    // Empty when the batch can be written: with a size cap (TExportOptions::MaxFileBytes),
    // every banner fits it (all are encoded to know, and the qualities found are kept for
    // the run, which then encodes each banner once); and the batch fits the room left where
    // it goes (or the room is unknown). Else the first banner that does not fit, its file
    // named, or NoRoomMessage. Encodes a few banners, or all with a cap: call it before
    // Start() or Run(), and nothing is written when it refuses.
    QString RoomProblem() const;
    // How many banners are encoded at once: by default one more than the cores, so
    // that one worker may wait for the disk. Call it before Start() or Run().
    void SetWorkerCount(int workers);
    void Start();           // asynchronous: returns at once
    void Cancel();          // stops after the files in flight; any thread
    TBatchSaveResult Run(); // synchronous (command line, tests)
    // A saver runs one batch: Start() or Run(), once.

signals:
    // Emitted in the thread that called Start() (or Run()), done rising to total.
    void Progress(qsizetype done, qsizetype total);
    void Finished(const TBatchSaveResult& result);

private:
    struct TState;
    template <class Report> TBatchSaveResult Execute(Report&& report);

    const std::vector<TBanner> FBanners;
    const QString FFolder;
    const TExportOptions FOptions;
    // Const, as the workers read it: a list shared with TargetPaths()'s copies must
    // never be detached by several threads at once.
    const QStringList FPaths;
    int FWorkers = 0; // 0: the default
    // With a size cap, once RoomProblem() has found them: each banner's file size and the
    // options that give it (the quality found, no further search).
    mutable std::vector<qint64> FCappedSizes;
    mutable std::vector<TExportOptions> FCappedOptions;
    QString CapProblem() const;
    int WorkerCount() const;
    std::unique_ptr<TState> FState;
};
