#include "fileio/FileBatch.h"

#include "fileio/SafeFile.h"


#include <mutex>
#include <set>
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
        (path + QStringLiteral("\r\nファイルを保存できません。") + reason).toStdString());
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
    std::set<std::string> cleanedFolders;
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
        // Stale temporaries are looked for once per folder and batch, not per file.
        const std::string target = path.toStdString();
        auto file = std::make_unique<TPendingFile>(target, false);
        bool clean = false;
        {
            std::lock_guard<std::mutex> guard(FState->lock);
            clean = FState->cleanedFolders.insert(file->Folder()).second;
        }
        if (clean)
            RemoveStaleTemporaries(file->Folder());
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
        std::set<std::string> folders;
        for (const auto& file : files) {
            folders.insert(file->Folder());
            file->Commit(false);
        }
        for (const std::string& folder : folders)
            SyncFolderOf(folder);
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
