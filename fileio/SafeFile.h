#pragma once
// Replacing a file so that it is always either the complete old file or the
// complete new one.
//
// The new contents go to a temporary file in the target's folder: unnamed
// (O_TMPFILE) where the file system allows it, otherwise named
// ".<target name>.~save<random>". Every write() is checked, the file is synced
// and given the old file's permissions, then it is renamed over the target and
// the folder is synced. An unnamed temporary takes the target's name at once
// when there was no target; otherwise it is linked under a temporary name and
// renamed over the target by a child process that a kill of this one does not
// stop, so a killed save leaves no file behind. A save removes the temporaries
// of its own target that an earlier killed save left (a named temporary, or a
// kill of the whole process group), and nothing else. A symbolic link is followed to the file it
// points to, and the link stays. A target that is not a regular file (a folder, device, FIFO or
// socket) is refused, and so is a target the user may not write. When the folder takes no new file
// but the target itself is writable, the target is rewritten in place: its space is reserved first,
// so a full disk fails before any old byte is touched.

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file could not be saved. what() is UTF-8: the file's name, a colon, and the
// system's reason in the user's language where the C library has it.
class ESafeFileError : public std::runtime_error {
public:
    ESafeFileError(const std::string& FileName, const std::string& Reason, int Errno);
    const std::string& FileName() const noexcept { return FFileName; }
    const std::string& Reason() const noexcept { return FReason; }
    int Errno() const noexcept { return FErrno; }

private:
    std::string FFileName;
    std::string FReason;
    int FErrno;
};

// The C library's text for an errno value in the current locale (thread-safe).
std::string SystemErrorText(int Errno);

// One replacement in progress: the temporary file is open and being written.
// Destroying it before Commit() removes the temporary file and leaves the
// target as it was.
class TPendingFile {
public:
    // Resolves the target, checks it and creates the temporary file. Throws
    // ESafeFileError.
    // CleanFolder false skips the removal of the target's stale temporary files
    // (a caller that saves many files into one folder does it once for all).
    explicit TPendingFile(const std::string& Path, bool CleanFolder = true);
    ~TPendingFile();
    TPendingFile(const TPendingFile&) = delete;
    TPendingFile& operator=(const TPendingFile&) = delete;

    // Appends bytes; every byte must reach the file or this throws.
    void Write(std::string_view Bytes);
    // Makes the written bytes durable (fsync of the temporary file; in place,
    // this is where the target is rewritten).
    void Sync();
    // Puts the file in place of the target. It does not sync the file's data:
    // call Sync() first, or sync the whole file system. SyncFolder false leaves
    // the sync of the folder to the caller (see SyncFolderOf).
    void Commit(bool SyncFolder = true);
    // True when the target is rewritten in place (see above); such a file is
    // written by Sync() or Commit(), not before.
    bool InPlace() const noexcept { return FInPlace; }

    const std::string& Path() const noexcept { return FPath; }     // as given
    const std::string& Target() const noexcept { return FTarget; } // after links
    std::string Folder() const;
    // The open temporary file (or the target itself when written in place).
    int Descriptor() const noexcept { return FFd; }

private:
    friend void CommitPendingFiles(std::span<TPendingFile* const> Files);
    void Open(bool CleanFolder);
    void Fail(int Errno) const;
    void Discard() noexcept;
    void CloseFolder() noexcept;

    std::string FPath;
    std::string FTarget;
    std::string FTempName; // empty while unnamed or written in place
    int FFd = -1;
    int FFolderFd = -1;
    bool FInPlace = false;
    bool FUnnamed = false;
    bool FHadFile = false; // the target existed when the save began
    bool FDone = false;
    bool FSynced = false;
    std::string FInPlaceBytes;
};

// Writes Bytes as the new contents of Path, synced. Throws ESafeFileError;
// on failure the old file is unchanged.
void ReplaceFileSafely(const std::string& Path, std::string_view Bytes);

// Commits many files at once (one child process names them all), in order;
// the first failure throws, and the files before it are committed. No sync of
// the folders (see SyncFolderOf).
void CommitPendingFiles(std::span<TPendingFile* const> Files);

// Removes from a folder the temporary files that killed saves of the named
// targets (file names without the folder) left: files of the exact name form
// of this program, of this user, with no other name, that no living save holds.
void RemoveStaleTemporaries(const std::string& Folder, const std::vector<std::string>& TargetNames);

// Syncs a folder so that renames in it are durable. Throws ESafeFileError.
void SyncFolderOf(const std::string& Folder);
