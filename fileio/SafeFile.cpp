#include "fileio/SafeFile.h"

#include "i18n/Language.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kTempMarker = ".~save";
const char* NotRegularFile()
{
    return InLanguage("フォルダ、デバイスなど通常のファイルでないものには保存できません。",
                      "Only a regular file can be saved to, not a folder, a device or the like.");
}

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
        std::vector<char> Buffer(static_cast<std::size_t>(Info.st_size > 0 ? Info.st_size : 255) +
                                 2);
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

constexpr std::size_t kSuffixLength = 10;
constexpr char kSuffixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string RandomSuffix()
{
    thread_local std::mt19937_64 Random{std::random_device{}()};
    std::string S(kSuffixLength, '0');
    for (char& C : S)
        C = kSuffixDigits[Random() % 36];
    return S;
}

std::string TemporaryNameOf(const std::string& TargetName)
{
    return "." + TargetName + kTempMarker + RandomSuffix();
}

// The target whose temporary Name is (".<target>.~save" and a random part of
// exactly the form RandomSuffix makes), or nothing when Name is none of ours.
std::optional<std::string_view> TargetOfTemporary(std::string_view Name)
{
    const std::size_t Marker = std::strlen(kTempMarker);
    if (Name.size() < 2 + Marker + kSuffixLength || Name[0] != '.')
        return std::nullopt;
    const std::string_view Suffix = Name.substr(Name.size() - kSuffixLength);
    if (Suffix.find_first_not_of(kSuffixDigits) != std::string_view::npos)
        return std::nullopt;
    const std::string_view Rest = Name.substr(1, Name.size() - 1 - kSuffixLength);
    if (Rest.substr(Rest.size() - Marker) != kTempMarker)
        return std::nullopt;
    return Rest.substr(0, Rest.size() - Marker);
}

// Removes the temporary files that killed saves of the named targets left
// behind. Only what this program can tell it made goes: a name of the exact
// form above for one of the targets, a regular file of this user with no other
// name, that no living save holds (a save locks its temporary file before it
// has a name). Anything else, however alike, is the user's.
void RemoveStaleIn(int FolderFd, const std::set<std::string, std::less<>>& TargetNames)
{
    const int ListFd = ::openat(FolderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ListFd < 0)
        return;
    DIR* List = ::fdopendir(ListFd);
    if (List == nullptr) {
        ::close(ListFd);
        return;
    }
    std::vector<std::string> Names;
    while (const dirent* Entry = ::readdir(List)) {
        const auto Target = TargetOfTemporary(Entry->d_name);
        if (Target && TargetNames.count(*Target) != 0)
            Names.emplace_back(Entry->d_name);
    }
    ::closedir(List);
    for (const std::string& Name : Names) {
        const int Fd = ::openat(FolderFd, Name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (Fd < 0)
            continue;
        struct stat Info {};
        struct stat Now {};
        // The name is removed while the lock is held, and only while it still
        // names the file that was checked.
        if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == ::geteuid() &&
            Info.st_nlink == 1 && ::flock(Fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(FolderFd, Name.c_str(), &Now, AT_SYMLINK_NOFOLLOW) == 0 &&
            Now.st_dev == Info.st_dev && Now.st_ino == Info.st_ino)
            ::unlinkat(FolderFd, Name.c_str(), 0);
        ::close(Fd);
    }
}

// One file's naming at a commit. It runs as plain system calls in NameFiles,
// which must not allocate, lock or touch anything but these records.
struct TNaming {
    int FileFd = -1; // the unnamed temporary; -1 when the temporary has a name
    int FolderFd = -1;
    const char* Temp = nullptr;
    const char* Target = nullptr;
    const char* ProcPath = nullptr; // "/proc/self/fd/N", or nullptr without /proc
    bool LinkDirect = false;        // no target existed: link straight to its name
    bool TempTaken = false;         // out: the temporary's name was in use
    bool Done = false;              // out
    int Error = 0;                  // out
};

struct TNamingRun {
    TNaming* Steps;
    std::size_t Count;
};

__attribute__((no_sanitize("address", "undefined"))) int LinkUnnamed(const TNaming& Step,
                                                                     const char* Name)
{
    if (::linkat(Step.FileFd, "", Step.FolderFd, Name, AT_EMPTY_PATH) == 0)
        return 0;
    // Without the right to link a descriptor, the link in /proc does it.
    const int Error = errno;
    if ((Error != ENOENT && Error != EPERM && Error != EINVAL) || Step.ProcPath == nullptr)
        return Error;
    return ::linkat(AT_FDCWD, Step.ProcPath, Step.FolderFd, Name, AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                          : errno;
}

// Gives each file its target's name, in order, stopping at the first failure.
// An unnamed temporary gets the target's name straight away when there was no
// target, or else a temporary name that is at once renamed over the target.
__attribute__((no_sanitize("address", "undefined"))) int NameFiles(void* Arg)
{
    const TNamingRun& Run = *static_cast<const TNamingRun*>(Arg);
    for (std::size_t I = 0; I < Run.Count; ++I) {
        TNaming& Step = Run.Steps[I];
        const bool Unnamed = Step.FileFd >= 0;
        if (Unnamed && Step.LinkDirect) {
            Step.Error = LinkUnnamed(Step, Step.Target);
            if (Step.Error == 0) {
                Step.Done = true;
                continue;
            }
            if (Step.Error != EEXIST)
                return 0;
        }
        if (Unnamed) {
            Step.Error = LinkUnnamed(Step, Step.Temp);
            if (Step.Error != 0) {
                Step.TempTaken = Step.Error == EEXIST;
                return 0;
            }
        }
        if (::renameat(Step.FolderFd, Step.Temp, Step.FolderFd, Step.Target) != 0) {
            Step.Error = errno;
            if (Unnamed)
                ::unlinkat(Step.FolderFd, Step.Temp, 0);
            return 0;
        }
        Step.Error = 0;
        Step.Done = true;
    }
    return 0;
}

// Runs NameFiles so that a kill of this process cannot stop it between a
// temporary's link and its rename, which would leave a complete temporary file
// behind: a child that shares this process's memory does the naming while this
// thread waits (as posix_spawn starts a program), and a kill of this process
// does not end the child. The child runs with every signal blocked and makes
// system calls only, and its end sends no SIGCHLD. Where no child can be made,
// the naming runs here.
void NameFilesOutsideKills(TNamingRun& Run)
{
    constexpr std::size_t kStackSize = 64 * 1024;
    const std::unique_ptr<char[]> Stack(new (std::nothrow) char[kStackSize]);
    if (Stack != nullptr) {
        sigset_t All;
        sigset_t Old;
        ::sigfillset(&All);
        ::pthread_sigmask(SIG_SETMASK, &All, &Old);
        const int SavedErrno = errno;
        const pid_t Child =
            ::clone(NameFiles, Stack.get() + kStackSize, CLONE_VM | CLONE_VFORK, &Run);
        errno = SavedErrno;
        ::pthread_sigmask(SIG_SETMASK, &Old, nullptr);
        if (Child > 0) {
            int Status = 0;
            while (::waitpid(Child, &Status, __WALL) < 0 && errno == EINTR) {
            }
            return;
        }
    }
    NameFiles(&Run);
}

bool WriteAll(int Fd, const char* Data, std::size_t Size, off_t Offset, int& Error)
{
    std::size_t Done = 0;
    while (Done < Size) {
        const ssize_t Put =
            Offset < 0 ? ::write(Fd, Data + Done, Size - Done)
                       : ::pwrite(Fd, Data + Done, Size - Done, Offset + static_cast<off_t>(Done));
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
    return SystemReason(Errno);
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
            throw ESafeFileError(Path, NotRegularFile(), EINVAL);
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

    FHadFile = HadFile;
    if (CleanFolder)
        RemoveStaleIn(FFolderFd, {BaseName(FTarget)});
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
            FTempName = TemporaryNameOf(BaseName(FTarget));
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
    TPendingFile* Self = this;
    CommitPendingFiles({&Self, 1});
    if (SyncFolder && !FInPlace) {
        const int FolderFd = ::open(Folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (FolderFd < 0)
            Fail(errno);
        const int SyncResult = ::fsync(FolderFd);
        const int SyncError = errno;
        ::close(FolderFd);
        if (SyncResult != 0 && SyncError != EINVAL)
            Fail(SyncError);
    }
}

void CommitPendingFiles(std::span<TPendingFile* const> Files)
{
    for (TPendingFile* File : Files)
        if (File->FFd < 0 || File->FDone)
            File->Fail(EBADF);
    std::map<std::string, int> FolderFds;
    const auto CloseFolders = [&FolderFds] {
        for (const auto& [Folder, Fd] : FolderFds)
            ::close(Fd);
    };
    std::vector<TPendingFile*> Named;
    std::vector<TNaming> Steps;
    std::deque<std::string> Texts;       // the names the steps point to (never moved)
    TPendingFile* Unreachable = nullptr; // a file whose folder cannot be opened
    int UnreachableError = 0;
    Named.reserve(Files.size());
    Steps.reserve(Files.size());
    try {
        for (TPendingFile* File : Files) {
            if (File->FInPlace) {
                if (!File->FSynced)
                    File->Sync();
                File->FDone = true;
                File->Discard();
                continue;
            }
            auto [Folder, Fresh] = FolderFds.try_emplace(File->Folder(), -1);
            if (Fresh) {
                Folder->second = ::open(Folder->first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (Folder->second < 0) {
                    // The files before this one are still committed.
                    Unreachable = File;
                    UnreachableError = errno;
                    FolderFds.erase(Folder);
                    break;
                }
            }
            TNaming Step;
            Step.FolderFd = Folder->second;
            Step.Target = Texts.emplace_back(BaseName(File->FTarget)).c_str();
            if (File->FUnnamed) {
                Step.FileFd = File->FFd;
                Step.LinkDirect = !File->FHadFile;
                Step.Temp = Texts.emplace_back(TemporaryNameOf(Step.Target)).c_str();
                if (ProcFdUsable())
                    Step.ProcPath =
                        Texts.emplace_back("/proc/self/fd/" + std::to_string(File->FFd)).c_str();
            } else {
                Step.Temp = File->FTempName.c_str();
            }
            Named.push_back(File);
            Steps.push_back(Step);
        }
        std::size_t First = 0;
        for (int Attempt = 0; First < Steps.size(); ++Attempt) {
            TNamingRun Run{Steps.data() + First, Steps.size() - First};
            NameFilesOutsideKills(Run);
            while (First < Steps.size() && Steps[First].Done) {
                TPendingFile& File = *Named[First];
                File.FDone = true;
                File.FTempName.clear();
                File.Discard();
                ++First;
            }
            if (First == Steps.size())
                break;
            TNaming& Failed = Steps[First];
            if (!Failed.TempTaken || Attempt == 20)
                Named[First]->Fail(Failed.Error);
            // Another file took the temporary's name: another name.
            Failed.Temp = Texts.emplace_back(TemporaryNameOf(Failed.Target)).c_str();
            Failed.TempTaken = false;
            Failed.Error = 0;
        }
        if (Unreachable != nullptr)
            Unreachable->Fail(UnreachableError);
    } catch (...) {
        CloseFolders();
        throw;
    }
    CloseFolders();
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

void RemoveStaleTemporaries(const std::string& Folder, const std::vector<std::string>& TargetNames)
{
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return;
    RemoveStaleIn(Fd, {TargetNames.begin(), TargetNames.end()});
    ::close(Fd);
}
