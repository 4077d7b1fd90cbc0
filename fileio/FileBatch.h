#pragma once
#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

// A failed write of a file: the message names the file and the system's reason, e.g.
//   /home/u/a.jpg\r\nファイルを保存できません。No space left on device
class EFileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file safely: the data go to a temporary file beside the
// target, every byte checked, synced, and renamed over the target only when
// everything was written. A symbolic link is written through and kept; a
// target that is no regular file, or a read-only one, is refused. A failure
// throws EFileWriteError naming the file and the system's reason, and leaves any
// old file as it was.
void SaveBytesToFile(const QByteArray& bytes, const QString& path);

// A set of files replaced together, waiting for the disk about once. Add() writes a
// complete temporary file beside its target (every byte checked to have reached the
// file); Commit() sends them all to the disk and syncs them (the first sync commits the
// file system's journal for all of them), renames each over its target and syncs the
// folders once. Destroying or
// Discard()ing an uncommitted batch removes its temporaries. Add() may be called from
// several threads at once. Failures throw EFileWriteError naming the file and the
// system's reason.
class TFileBatch {
public:
    TFileBatch();
    ~TFileBatch();
    TFileBatch(const TFileBatch&) = delete;
    TFileBatch& operator=(const TFileBatch&) = delete;
    void Add(const QString& path, const QByteArray& bytes);
    qsizetype Count() const; // files added and not yet committed
    qsizetype Commit();      // renames everything added so far; returns how many
    void Discard();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
