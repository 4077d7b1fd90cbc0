#include "fileio/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kTempMarker = ".~save";
constexpr const char* kNotRegularFile =
    "フォルダ、デバイスなど通常のファイルでないものには保存できません。";

std::string BaseName(const std::string& Path)
{
    const std::size_t Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

std::string DirName(const std::string& Path)
{
    const std::size_t Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    if (Slash == 0)
        return "/";
    return Path.substr(0, Slash);
}

// Follows symbolic links to the file finally named, which need not exist yet
// (a link to a file still to be created is written through, as editors do).
std::string ResolveLinks(const std::string& Path)
{
    std::string Current = Path;
    for (int Hop = 0; Hop < 40; ++Hop) {
        struct stat Info {};
        if (::lstat(Current.c_str(), &Info) != 0) {
            if (errno == ENOENT)
                return Current;
            throw ESafeFileError(Path, SystemErrorText(errno), errno);
        }
        if (!S_ISLNK(Info.st_mode))
            return Current;
        std::vector<char> Buffer(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 255) + 2);
        const ssize_t Got = ::readlink(Current.c_str(), Buffer.data(), Buffer.size());
        if (Got < 0)
            throw ESafeFileError(Path, SystemErrorText(errno), errno);
        const std::string Link(Buffer.data(), static_cast<std::size_t>(Got));
        if (!Link.empty() && Link[0] == '/')
            Current = Link;
        else if (Current.find('/') == std::string::npos)
            Current = Link;
        else
            Current = DirName(Current) + "/" + Link;
    }
    throw ESafeFileError(Path, SystemErrorText(ELOOP), ELOOP);
}

bool ProcFdUsable()
{
    static const bool Usable = ::access("/proc/self/fd", X_OK) == 0;
    return Usable;
}

std::string RandomSuffix()
{
    thread_local std::mt19937_64 Random{std::random_device{}()};
    static constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string S(10, '0');
    for (char& C : S)
        C = Digits[Random() % 36];
    return S;
}

// True for a name of our own temporary files: ".<name>.~save<suffix>".
bool IsTemporaryName(const char* Name)
{
    return Name[0] == '.' && std::strstr(Name + 1, kTempMarker) != nullptr;
}

// Removes temporary files that a killed save left behind. A living save holds
// a lock on its temporary file from before it has a name, so only files
// nobody holds are removed.
void RemoveStaleIn(int FolderFd)
{
    const int ListFd = ::openat(FolderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ListFd < 0)
        return;
    DIR* List = ::fdopendir(ListFd);
    if (List == nullptr) {
        ::close(ListFd);
        return;
    }
    std::vector<std::string> Stale;
    while (const dirent* Entry = ::readdir(List)) {
        if (!IsTemporaryName(Entry->d_name))
            continue;
        const int Fd = ::openat(FolderFd, Entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (Fd < 0)
            continue;
        struct stat Info {};
        if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) &&
            ::flock(Fd, LOCK_EX | LOCK_NB) == 0)
            Stale.emplace_back(Entry->d_name);
        ::close(Fd);
    }
    ::closedir(List);
    for (const std::string& Name : Stale)
        ::unlinkat(FolderFd, Name.c_str(), 0);
}

bool WriteAll(int Fd, const char* Data, std::size_t Size, off_t Offset, int& Error)
{
    std::size_t Done = 0;
    while (Done < Size) {
        const ssize_t Put = Offset < 0 ? ::write(Fd, Data + Done, Size - Done)
                                       : ::pwrite(Fd, Data + Done, Size - Done,
                                                  Offset + static_cast<off_t>(Done));
        if (Put < 0) {
            if (errno == EINTR)
                continue;
            Error = errno;
            return false;
        }
        if (Put == 0) {
            Error = ENOSPC;
            return false;
        }
        Done += static_cast<std::size_t>(Put);
    }
    return true;
}

} // namespace

ESafeFileError::ESafeFileError(const std::string& FileName, const std::string& Reason, int Errno)
    : std::runtime_error(FileName + ": " + Reason), FFileName(FileName), FReason(Reason),
      FErrno(Errno)
{
}

std::string SystemErrorText(int Errno)
{
    if (Errno == 0)
        Errno = EIO;
    char Buffer[256];
    // GNU strerror_r: the text in the locale's language, maybe not in Buffer.
    const char* Text = ::strerror_r(Errno, Buffer, sizeof Buffer);
    return Text != nullptr ? std::string(Text) : std::string("errno ") + std::to_string(Errno);
}

TPendingFile::TPendingFile(const std::string& Path, bool CleanFolder) : FPath(Path)
{
    try {
        Open(CleanFolder);
    } catch (...) {
        Discard(); // no destructor runs for a constructor that throws
        throw;
    }
}

void TPendingFile::Open(bool CleanFolder)
{
    const std::string& Path = FPath;
    if (Path.empty())
        throw ESafeFileError(Path, SystemErrorText(ENOENT), ENOENT);
    FTarget = ResolveLinks(Path);

    struct stat Old {};
    bool HadFile = false;
    if (::stat(FTarget.c_str(), &Old) == 0) {
        if (!S_ISREG(Old.st_mode))
            throw ESafeFileError(Path, kNotRegularFile, EINVAL);
        // A read-only file stays as it is, although its folder would let us
        // replace it.
        if (::faccessat(AT_FDCWD, FTarget.c_str(), W_OK, AT_EACCESS) != 0)
            Fail(errno);
        HadFile = true;
    } else if (errno != ENOENT) {
        Fail(errno);
    }

    FFolderFd = ::open(DirName(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFolderFd < 0)
        Fail(errno);

    if (CleanFolder)
        RemoveStaleIn(FFolderFd);
    int CreateError = 0;
    if (ProcFdUsable()) {
        FFd = ::openat(FFolderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (FFd >= 0)
            FUnnamed = true;
        else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            CreateError = errno;
    }
    if (FFd < 0 && CreateError == 0) {
        for (int Attempt = 0; Attempt < 20 && FFd < 0; ++Attempt) {
            FTempName = "." + BaseName(FTarget) + kTempMarker + RandomSuffix();
            FFd = ::openat(FFolderFd, FTempName.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (FFd < 0 && errno != EEXIST) {
                CreateError = errno;
                break;
            }
        }
        if (FFd < 0) {
            FTempName.clear();
            if (CreateError == 0)
                CreateError = EEXIST;
        }
    }
    if (FFd < 0) {
        // No new file in this folder. A writable existing target is then
        // rewritten in place (the bytes wait in memory until Sync).
        if ((CreateError == EACCES || CreateError == EPERM) && HadFile) {
            FFd = ::open(FTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
            if (FFd < 0)
                Fail(errno);
            FInPlace = true;
            CloseFolder();
            return;
        }
        Fail(CreateError);
    }
    if (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
        // Locks are only there to tell stale temporaries from live ones.
    }
    if (HadFile) {
        if (::fchmod(FFd, Old.st_mode & 07777) != 0)
            Fail(errno);
        if (::geteuid() == 0 && (Old.st_uid != 0 || Old.st_gid != 0)) {
            // Keep the owner when we may; otherwise the file belongs to the writer.
            if (::fchown(FFd, Old.st_uid, Old.st_gid) == 0)
                ::fchmod(FFd, Old.st_mode & 07777);
        }
    }
    // A batch holds many pending files; each keeps only its own descriptor
    // until the commit.
    CloseFolder();
}

void TPendingFile::CloseFolder() noexcept
{
    if (FFolderFd >= 0) {
        ::close(FFolderFd);
        FFolderFd = -1;
    }
}

TPendingFile::~TPendingFile()
{
    Discard();
}

std::string TPendingFile::Folder() const
{
    return DirName(FTarget);
}

void TPendingFile::Fail(int Errno) const
{
    throw ESafeFileError(FPath, SystemErrorText(Errno), Errno);
}

void TPendingFile::Discard() noexcept
{
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTempName.empty() && !FDone) {
        if (FFolderFd >= 0)
            ::unlinkat(FFolderFd, FTempName.c_str(), 0);
        else
            ::unlink((Folder() + "/" + FTempName).c_str());
    }
    FTempName.clear();
    CloseFolder();
}

void TPendingFile::Write(std::string_view Bytes)
{
    if (FFd < 0 || FDone)
        Fail(EBADF);
    if (FInPlace) {
        FInPlaceBytes.append(Bytes);
        return;
    }
    int Error = 0;
    if (!WriteAll(FFd, Bytes.data(), Bytes.size(), -1, Error))
        Fail(Error);
}

void TPendingFile::Sync()
{
    if (FFd < 0 || FDone)
        Fail(EBADF);
    if (FInPlace) {
        // Reserve the space first: a full disk then fails before an old byte
        // is overwritten.
        const auto Size = static_cast<off_t>(FInPlaceBytes.size());
        if (Size > 0) {
            const int Reserved = ::posix_fallocate(FFd, 0, Size);
            if (Reserved != 0 && Reserved != EOPNOTSUPP && Reserved != EINVAL)
                Fail(Reserved);
        }
        int Error = 0;
        if (!WriteAll(FFd, FInPlaceBytes.data(), FInPlaceBytes.size(), 0, Error))
            Fail(Error);
        if (::ftruncate(FFd, Size) != 0)
            Fail(errno);
    }
    if (::fsync(FFd) != 0)
        Fail(errno);
    FSynced = true;
}

void TPendingFile::Commit(bool SyncFolder)
{
    if (FFd < 0 || FDone)
        Fail(EBADF);
    if (FInPlace) {
        if (!FSynced)
            Sync();
        FDone = true;
        Discard();
        return;
    }
    const std::string TargetName = BaseName(FTarget);
    if (FFolderFd < 0) {
        FFolderFd = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (FFolderFd < 0)
            Fail(errno);
    }
    if (FUnnamed) {
        // Give the file a name of our own pattern, then rename it over the target:
        // linkat cannot replace an existing name.
        const std::string Source = "/proc/self/fd/" + std::to_string(FFd);
        for (int Attempt = 0; Attempt < 20 && FTempName.empty(); ++Attempt) {
            std::string Name = "." + TargetName + kTempMarker + RandomSuffix();
            if (::linkat(AT_FDCWD, Source.c_str(), FFolderFd, Name.c_str(), AT_SYMLINK_FOLLOW) ==
                0)
                FTempName = Name;
            else if (errno != EEXIST)
                Fail(errno);
        }
        if (FTempName.empty())
            Fail(EEXIST);
    }
    if (::renameat(FFolderFd, FTempName.c_str(), FFolderFd, TargetName.c_str()) != 0)
        Fail(errno);
    FDone = true;
    const int FolderFd = FFolderFd;
    FFolderFd = -1;
    FTempName.clear();
    Discard();
    const int SyncResult = SyncFolder ? ::fsync(FolderFd) : 0;
    const int SyncError = errno;
    ::close(FolderFd);
    if (SyncResult != 0 && SyncError != EINVAL)
        Fail(SyncError);
}

void ReplaceFileSafely(const std::string& Path, std::string_view Bytes)
{
    TPendingFile File(Path);
    File.Write(Bytes);
    File.Sync();
    File.Commit(true);
}

void SyncFolderOf(const std::string& Folder)
{
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        throw ESafeFileError(Folder, SystemErrorText(errno), errno);
    const int Result = ::fsync(Fd);
    const int Error = errno;
    ::close(Fd);
    if (Result != 0 && Error != EINVAL)
        throw ESafeFileError(Folder, SystemErrorText(Error), Error);
}

void RemoveStaleTemporaries(const std::string& Folder)
{
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return;
    RemoveStaleIn(Fd);
    ::close(Fd);
}
