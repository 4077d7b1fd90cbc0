// Every write path of the program against the faults of real disks: a full file
// system, folders and files the user may not write, a folder that vanished,
// symbolic links, special files, and a save killed at a random moment. In each
// case the old file stays whole (or the new one is complete), the error names
// the system's reason, and no temporary file is left.
#include "fileio/SafeFile.h"
#include "tests/fileio/FaultFolder.h"
#include "tests/fileio/SavePaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

namespace {

constexpr uid_t kNobody = 65534;

bool IsRoot()
{
    return ::geteuid() == 0;
}

struct THelperRun {
    int Status = -1;
    std::string Output;
};

// Runs one save in the helper program as the unprivileged user.
THelperRun RunHelperAsNobody(TWritePath Kind, const std::string& Target, int Size)
{
    const std::string Command = "setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                std::string(SAVE_HELPER) + " " + WritePathName(Kind) + " " +
                                Target + " " + std::to_string(Size) + " 2>&1";
    THelperRun Run;
    FILE* Pipe = ::popen(Command.c_str(), "r");
    if (Pipe == nullptr)
        return Run;
    char Buffer[512];
    while (std::fgets(Buffer, sizeof Buffer, Pipe) != nullptr)
        Run.Output += Buffer;
    const int Status = ::pclose(Pipe);
    Run.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Run;
}

} // namespace

class SaveFaultTest : public FaultFolderTest, public ::testing::TestWithParam<TWritePath> {
protected:
    void SetUp() override { MakeFolder(WritePathName(GetParam())); }
    void TearDown() override { RemoveFolder(); }

    // The failure's message carries the system's reason (the settings text file
    // reports failure only as its result).
    void ExpectReason(const std::string& Error, int Errno) const
    {
        if (GetParam() == TWritePath::TextFile)
            EXPECT_EQ(Error, "false");
        else
            EXPECT_NE(Error.find(SystemErrorText(Errno)), std::string::npos) << Error;
        EXPECT_EQ(Error.find("Unknown error"), std::string::npos) << Error;
    }
    std::string Save(const std::string& Target, const std::string& Bytes) const
    {
        return SaveThrough(GetParam(), Target, Bytes);
    }
    std::string Expected(const std::string& Bytes) const { return ExpectedFile(GetParam(), Bytes); }
};

INSTANTIATE_TEST_SUITE_P(WritePaths, SaveFaultTest, ::testing::ValuesIn(AllWritePaths()),
                         [](const auto& Info) { return std::string(WritePathName(Info.param)); });

// Sizes on both sides of the 16 KB write buffer that once hid the failed write,
// on a file system with no room at all and with room for part of the file.
TEST_P(SaveFaultTest, FullDiskKeepsTheOldFileAndNamesTheReason)
{
    if (!IsRoot())
        GTEST_SKIP() << "mounting the small full file system needs root";
    const std::string Mount = PathOf("small");
    if (!MountSmallFileSystem(Mount, 512 * 1024))
        GTEST_SKIP() << "this system refuses to mount a tmpfs: " << SystemErrorText(errno);
    struct TCase {
        int Size;
        int FreeBytes;
    };
    for (const TCase Case : {TCase{4000, 0}, TCase{40000, 0}, TCase{60000, 16384}}) {
        SCOPED_TRACE("size " + std::to_string(Case.Size) + ", free " +
                     std::to_string(Case.FreeBytes));
        for (const std::string& Name : Entries(Mount))
            std::filesystem::remove(Mount + "/" + Name);
        const std::string Target = Mount + "/banner";
        const std::string Old = Content(30000, 'o');
        Write(Target, Old);
        // Fill every block, then give back what the case leaves free.
        {
            const int Fd = ::open((Mount + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(Fd, 0);
            const std::string Block(4096, 'f');
            while (::write(Fd, Block.data(), Block.size()) > 0) {
            }
            ASSERT_EQ(errno, ENOSPC);
            const off_t Size = ::lseek(Fd, 0, SEEK_END);
            ASSERT_EQ(::ftruncate(Fd, Size - Case.FreeBytes), 0);
            ::close(Fd);
        }
        const std::string Error = Save(Target, Content(Case.Size, 'n'));
        ASSERT_FALSE(Error.empty()) << "the save reported success on a full disk";
        ExpectReason(Error, ENOSPC);
        EXPECT_TRUE(SameBytes(Read(Target), Old));
        EXPECT_EQ(Entries(Mount), (std::vector<std::string>{"banner", "filler"}));
    }
}

TEST_P(SaveFaultTest, UnwritableFoldersAndFilesAsAnOrdinaryUser)
{
    struct TCase {
        const char* Name;
        mode_t FolderMode;
        bool TargetExists;
        mode_t TargetMode;
        bool Saves;
    };
    const TCase Cases[] = {
        // The folder takes no new file, but the file itself may be written: in place.
        {"writable file in a read-only folder", 0555, true, 0644, true},
        {"new file in a read-only folder", 0555, false, 0, false},
        // Replacing it by a rename would work, but the user made it read-only.
        {"read-only file in a writable folder", 0777, true, 0444, false},
    };
    const std::string Old = Content(5000, 'o');
    const std::string New = Content(30000, 'n');
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Folder = PathOf(std::to_string(&Case - Cases));
        std::filesystem::create_directory(Folder);
        const std::string Target = Folder + "/settings.ini";
        if (Case.TargetExists) {
            Write(Target, Old);
            ASSERT_EQ(::chown(Target.c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(::chmod(Target.c_str(), Case.TargetMode), 0);
        }
        ASSERT_EQ(::chown(Folder.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(Folder.c_str(), Case.FolderMode), 0);

        const THelperRun Run = RunHelperAsNobody(GetParam(), Target, 30000);
        if (Case.Saves) {
            EXPECT_EQ(Run.Status, 0) << Run.Output;
            EXPECT_TRUE(SameBytes(Read(Target), Expected(New)));
        } else {
            EXPECT_EQ(Run.Status, 1) << Run.Output;
            ExpectReason(Run.Output, EACCES);
            if (Case.TargetExists) {
                EXPECT_TRUE(SameBytes(Read(Target), Old));
            }
        }
        if (Case.TargetExists) {
            struct stat Info {};
            ASSERT_EQ(::stat(Target.c_str(), &Info), 0);
            EXPECT_EQ(Info.st_uid, kNobody);
            EXPECT_EQ(Info.st_mode & 07777, Case.TargetMode);
        }
        EXPECT_EQ(Entries(Folder), Case.TargetExists || Case.Saves
                                       ? std::vector<std::string>{"settings.ini"}
                                       : std::vector<std::string>{});
    }
}

TEST_P(SaveFaultTest, MissingFolderIsReported)
{
    const std::string Folder = PathOf("gone");
    std::filesystem::create_directory(Folder);
    std::filesystem::remove(Folder);
    const std::string Error = Save(Folder + "/banner", Content(100, 'n'));
    ExpectReason(Error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(Folder));
}

TEST_P(SaveFaultTest, LinksAreWrittenThroughAndKept)
{
    std::filesystem::create_directory(PathOf("real"));
    Write(PathOf("real/a.txt"), Content(100, 'o'));
    std::filesystem::create_symlink("real/a.txt", PathOf("relative"));
    std::filesystem::create_symlink(PathOf("relative"), PathOf("chain"));
    std::filesystem::create_symlink("real/new.txt", PathOf("dangling"));

    const std::string New = Content(3000, 'n');
    for (const char* Link : {"relative", "chain"}) {
        SCOPED_TRACE(Link);
        Write(PathOf("real/a.txt"), Content(100, 'o'));
        ASSERT_EQ(Save(PathOf(Link), New), "");
        EXPECT_TRUE(std::filesystem::is_symlink(PathOf(Link)));
        EXPECT_TRUE(SameBytes(Read(PathOf("real/a.txt")), Expected(New)));
    }
    // A link to a file not yet there creates that file.
    ASSERT_EQ(Save(PathOf("dangling"), New), "");
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("dangling")));
    EXPECT_TRUE(SameBytes(Read(PathOf("real/new.txt")), Expected(New)));
    EXPECT_EQ(Entries(PathOf("real")), (std::vector<std::string>{"a.txt", "new.txt"}));
}

TEST_P(SaveFaultTest, SpecialFilesAreRefused)
{
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0666), 0);
    std::filesystem::create_directory(PathOf("folder"));
    // A device node of the test's own (a null device): a faulty save run as root
    // must not be able to replace a system's node.
    std::string Node = "/dev/null";
    if (IsRoot() && ::mknod(PathOf("node").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        Node = PathOf("node");
    else
        ASSERT_FALSE(IsRoot()) << "root could not make a device node";
    std::filesystem::create_symlink(Node, PathOf("device"));
    for (const char* Name : {"fifo", "folder", "device"}) {
        SCOPED_TRACE(Name);
        const std::string Error = Save(PathOf(Name), Content(100, 'n'));
        if (GetParam() == TWritePath::TextFile)
            EXPECT_EQ(Error, "false");
        else
            EXPECT_NE(Error.find("通常のファイルでないもの"), std::string::npos) << Error;
    }
    struct stat Info {};
    ASSERT_EQ(::stat(PathOf("fifo").c_str(), &Info), 0);
    EXPECT_TRUE(S_ISFIFO(Info.st_mode));
    ASSERT_EQ(::stat(Node.c_str(), &Info), 0);
    EXPECT_TRUE(S_ISCHR(Info.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("device")));
    std::vector<std::string> Left{"device", "fifo", "folder"};
    if (Node != "/dev/null")
        Left.push_back("node");
    EXPECT_EQ(Entries(Dir), Left);
}

TEST_P(SaveFaultTest, ReplacementKeepsModeAndOwner)
{
    const std::string Target = PathOf("kept");
    Write(Target, Content(100, 'o'));
    ASSERT_EQ(::chmod(Target.c_str(), 0640), 0);
    if (IsRoot()) {
        ASSERT_EQ(::chown(Target.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(Save(Target, Content(500, 'n')), "");
    struct stat Info {};
    ASSERT_EQ(::stat(Target.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
    if (IsRoot()) {
        EXPECT_EQ(Info.st_uid, kNobody);
    }
    EXPECT_TRUE(SameBytes(Read(Target), Expected(Content(500, 'n'))));
}

// A forked helper saves three files in a loop and is killed at a random moment
// of a round, a hundred times. Every file must then be one complete version and
// no temporary file may be left: the temporary has no name until it takes the
// target's. The files live in memory (/dev/shm) where there is one, so that the
// kills stay quick: the kill, not the disk, is tested. The moment is drawn from
// the length of a round as measured on this machine, so a slow machine gets
// later kills, not different results.
TEST_P(SaveFaultTest, KilledSavesLeaveCompleteFilesAndNoTemporary)
{
    if (std::filesystem::is_directory("/dev/shm")) {
        RemoveFolder();
        Dir = "/dev/shm/savefault-" + std::to_string(::getpid()) + "-" + WritePathName(GetParam());
        std::filesystem::create_directories(Dir);
    }
    constexpr int kFiles = 3;
    constexpr int kKills = 100;
    std::vector<std::string> Versions;
    for (int K = 0; K < 7; ++K)
        for (char Fill : {'A', 'B'})
            Versions.push_back(Expected(Content(100000 + K * 1000, Fill)));
    std::vector<std::string> Targets;
    for (int I = 0; I < kFiles; ++I)
        Targets.push_back(std::to_string(I));

    std::mt19937 Random(12345);
    int Left = 0;
    for (int Kill = 0; Kill < kKills; ++Kill) {
        int Out[2];
        ASSERT_EQ(::pipe(Out), 0);
        // A forked copy of this process is the saving helper: it starts in
        // microseconds, where a new program would take a tenth of a second.
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            ::close(Out[0]);
            for (unsigned Round = 0;; ++Round) {
                const std::string Bytes = Content(100000 + static_cast<int>(Round % 7) * 1000,
                                                  Round % 2 == 0 ? 'A' : 'B');
                for (const std::string& Name : Targets)
                    SaveThrough(GetParam(), PathOf(Name), Bytes);
                (void)!::write(Out[1], "r", 1); // one more round done
            }
        }
        ::close(Out[1]);
        // Two rounds done; the second one's length sets the range of the moment.
        char Round = 0;
        ASSERT_EQ(::read(Out[0], &Round, 1), 1) << "the helper did not save";
        const auto Start = std::chrono::steady_clock::now();
        ASSERT_EQ(::read(Out[0], &Round, 1), 1) << "the helper did not save";
        const auto Length = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - Start);
        std::this_thread::sleep_for(std::chrono::microseconds(Random() % (Length.count() + 1)));
        ::kill(Child, SIGKILL);
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        ASSERT_TRUE(WIFSIGNALED(Status));
        // Whatever still holds the pipe's end (anything the helper started) is gone
        // at its end.
        while (::read(Out[0], &Round, 1) > 0) {
        }
        ::close(Out[0]);

        for (const std::string& Name : Targets) {
            const std::string Now = Read(PathOf(Name));
            EXPECT_TRUE(std::find(Versions.begin(), Versions.end(), Now) != Versions.end())
                << "file " << Name << " is no complete version (" << Now.size()
                << " bytes) after kill " << Kill;
        }
        for (const std::string& Name : Entries(Dir))
            if (std::find(Targets.begin(), Targets.end(), Name) == Targets.end()) {
                ++Left;
                std::filesystem::remove(PathOf(Name));
            }
    }
    EXPECT_EQ(Left, 0) << "temporary files left by " << kKills << " kills";
}

// A save removes only temporaries that it can tell are its own: its target's name,
// the marker and a random part of exactly ten lower-case letters or digits, a
// regular file of this user with no other name, that no living save holds. Files
// of the user that only look alike stay.
TEST_P(SaveFaultTest, OnlyOwnStaleTemporariesAreRemoved)
{
    struct TCase {
        const char* Name;
        bool Removed;
    };
    const TCase Cases[] = {
        {".c.ini.~save0a1b2c3d4e", true},
        {".c.ini.~savezzzzzzzzzz", true},
        {".c.ini.~saveliving0001", false}, // held by a living save
        {".c.ini.~save-before-edit", false},
        {".c.ini.~save0a1b2c3d4", false},
        {".c.ini.~save0a1b2c3d4ef", false},
        {".c.ini.~save0A1B2C3D4E", false},
        {".c.ini.~save0a1b2c3d4e.bak", false},
        {".thesis.~save0a1b2c3d4e", false}, // another file's
        {".thesis.~save-before-edit", false},
        {".c.ini.~savelinked0001", false}, // a second name of another file
        {"c.ini.~save0a1b2c3d4e", false},
        {"a.ini.tmp1", false},
    };
    for (const TCase& Case : Cases)
        Write(PathOf(Case.Name), "user's");
    ASSERT_EQ(::unlink(PathOf(".c.ini.~savelinked0001").c_str()), 0);
    Write(PathOf("other"), "user's");
    ASSERT_EQ(::link(PathOf("other").c_str(), PathOf(".c.ini.~savelinked0001").c_str()), 0);
    const int Living = ::open(PathOf(".c.ini.~saveliving0001").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(Living, LOCK_EX), 0);

    ASSERT_EQ(Save(PathOf("c.ini"), Content(100, 'n')), "");
    ::close(Living);
    std::vector<std::string> Wanted{"c.ini", "other"};
    for (const TCase& Case : Cases)
        if (!Case.Removed)
            Wanted.push_back(Case.Name);
    std::sort(Wanted.begin(), Wanted.end());
    EXPECT_EQ(Entries(Dir), Wanted);
    for (const std::string& Name : Entries(Dir)) {
        if (Name != "c.ini") {
            EXPECT_EQ(Read(PathOf(Name)), "user's") << Name;
        }
    }
}

// The folder can vanish between the writing of the data and the rename.
TEST(SafeFile, FolderRemovedBeforeTheRenameIsReported)
{
    const std::string Dir = "/tmp/savefault-vanish-" + std::to_string(::getpid());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    TPendingFile File(Dir + "/banner.jpg");
    File.Write("bytes");
    File.Sync();
    std::filesystem::remove_all(Dir);
    try {
        File.Commit();
        ADD_FAILURE() << "the commit into a removed folder reported success";
    } catch (const ESafeFileError& E) {
        EXPECT_EQ(E.FileName(), Dir + "/banner.jpg");
        EXPECT_EQ(E.Reason(), SystemErrorText(ENOENT));
    }
    EXPECT_FALSE(std::filesystem::exists(Dir));
}
