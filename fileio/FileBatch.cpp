#include "fileio/FileBatch.h"

#include "fileio/SafeFile.h"

#include <QCoreApplication>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void RaiseCannotSave(const QString& path, const QString& reason)
{
    throw EFileWriteError(
        (path + QCoreApplication::translate("FileBatch", "\r\nファイルを保存できません。") + reason)
            .toStdString());
}

[[noreturn]] void RaiseCannotSave(const ESafeFileError& error)
{
    RaiseCannotSave(QString::fromStdString(error.FileName()),
                    QString::fromStdString(error.Reason()));
}

std::string_view ViewOf(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

void SaveBytesToFile(const QByteArray& bytes, const QString& path)
{
    try {
        ReplaceFileSafely(path.toStdString(), ViewOf(bytes));
    } catch (const ESafeFileError& error) {
        RaiseCannotSave(error);
    }
}

// --- TFileBatch -------------------------------------------------------------------

struct TFileBatch::TState {
    std::mutex lock;
    std::vector<std::unique_ptr<TPendingFile>> files;
};

TFileBatch::TFileBatch() : FState(std::make_unique<TState>())
{
    // Every added file keeps its temporary file open until the commit, so a
    // batch of hundreds would pass the usual soft limit of 1024 descriptors.
    // The program uses no select(), so it may take all the hard limit allows.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

TFileBatch::~TFileBatch() = default;

void TFileBatch::Add(const QString& path, const QByteArray& bytes)
{
    try {
        // Stale temporaries are looked for once per folder at the commit, not per file.
        auto file = std::make_unique<TPendingFile>(path.toStdString(), false);
        file->Write(ViewOf(bytes));
        std::lock_guard<std::mutex> guard(FState->lock);
        FState->files.push_back(std::move(file));
    } catch (const ESafeFileError& error) {
        RaiseCannotSave(error);
    }
}

qsizetype TFileBatch::Count() const
{
    std::lock_guard<std::mutex> guard(FState->lock);
    return static_cast<qsizetype>(FState->files.size());
}

qsizetype TFileBatch::Commit()
{
    std::vector<std::unique_ptr<TPendingFile>> files;
    {
        std::lock_guard<std::mutex> guard(FState->lock);
        files.swap(FState->files);
    }
    try {
        // All files are sent to the disk at once, then synced one after the other:
        // the disk writes them in one go, the first sync commits the file system's
        // journal for all of them, and the others find their data written. Unlike a
        // sync of the whole file system, this never waits for other programs' data,
        // and a failure names its file.
        for (const auto& file : files)
            if (!file->InPlace())
                ::sync_file_range(file->Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
        for (const auto& file : files)
            file->Sync();
        std::vector<TPendingFile*> pending;
        std::map<std::string, std::vector<std::string>> targets; // by folder
        for (const auto& file : files) {
            pending.push_back(file.get());
            const std::string& target = file->Target();
            targets[file->Folder()].push_back(target.substr(target.find_last_of('/') + 1));
        }
        CommitPendingFiles(pending);
        for (const auto& [folder, names] : targets) {
            SyncFolderOf(folder);
            RemoveStaleTemporaries(folder, names);
        }
    } catch (const ESafeFileError& error) {
        RaiseCannotSave(error);
    }
    return qsizetype(files.size());
}

void TFileBatch::Discard()
{
    std::vector<std::unique_ptr<TPendingFile>> files;
    std::lock_guard<std::mutex> guard(FState->lock);
    files.swap(FState->files);
}
