#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

// Both replace the file safely: the data go to a temporary file beside the
// target, every byte checked, synced, and renamed over the target only when
// everything was written. A symbolic link is written through and kept; a
// target that is no regular file, or a read-only one, is refused. A failure
// throws EImagingError naming the file and the system's reason, and leaves any
// old file as it was.
void SaveBytesToFile(const QByteArray& bytes, const QString& path);
void SaveImageToFile(const QImage& image, const QString& path, const char* format);

// A set of files replaced together, waiting for the disk about once. Add() writes a
// complete temporary file beside its target (every byte checked to have reached the
// file); Commit() sends them all to the disk and syncs them (the first sync commits the
// file system's journal for all of them), renames each over its target and syncs the
// folders once. Destroying or
// Discard()ing an uncommitted batch removes its temporaries. Add() may be called from
// several threads at once. Failures throw EImagingError naming the file and the
// system's reason.
class TFileBatch {
public:
    TFileBatch();
    ~TFileBatch();
    TFileBatch(const TFileBatch&) = delete;
    TFileBatch& operator=(const TFileBatch&) = delete;
    void Add(const QString& path, const QByteArray& bytes);
    qsizetype Count() const;   // files added and not yet committed
    qsizetype Commit();        // renames everything added so far; returns how many
    void Discard();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
