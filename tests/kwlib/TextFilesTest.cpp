// Loading and saving whole text files, and replacing files safely.

#include "kwlib/KWTextUtils.h"
#include "tests/kwlib/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using TextFiles = TempFolderTest;

TEST_F(TextFiles, LoadEndsEveryLineWithCrLf)
{
    struct Case {
        std::string OnDisk, Text;
    };
    const std::vector<Case> Cases = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"a\0b\nc"s, "a\r\n"},
        {"\0abc"s, ""},
        {"\x83\x5F\x81\r\n", "\x83\x5F\x81\r\n"},
    };
    const std::string Path = PathOf("in.txt");
    for (const Case& C : Cases) {
        Write(Path, C.OnDisk);
        EXPECT_EQ(LoadTextFile(Path), C.Text);
    }
}

TEST_F(TextFiles, LoadFailureReadsAsTheFallbackText)
{
    EXPECT_EQ(LoadTextFile(PathOf("missing.txt")), "#FileLoadError#");
    EXPECT_EQ(LoadTextFile(Dir.string()), "#FileLoadError#"); // a folder opens but cannot be read
}

TEST_F(TextFiles, SaveWritesCrLfAfterEveryLine)
{
    struct Case {
        std::string Text, OnDisk;
    };
    const std::vector<Case> Cases = {
        {"line", "line\r\n"},
        {"", ""},
        {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
        {"a\0b"s, "a\r\n"},
        {"\x83\x5F\xFC", "\x83\x5F\xFC\r\n"}, // no byte-order mark, no conversion
    };
    const std::string Path = PathOf("out.txt");
    Write(Path, std::string(10000, 'x')); // longer than everything written below
    for (const Case& C : Cases) {
        ASSERT_TRUE(SaveTextFile(Path, C.Text));
        EXPECT_EQ(Read(Path), C.OnDisk);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFiles, SaveKeepsPermissionsAndFollowsLinks)
{
    const std::string Path = PathOf("conf.ini");
    Write(Path, "old");
    ASSERT_EQ(::chmod(Path.c_str(), 0640), 0);
    fs::create_symlink(Path, Dir / "link.ini");

    ASSERT_TRUE(SaveTextFile(PathOf("link.ini"), "new"));
    EXPECT_EQ(Read(Path), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(Dir / "link.ini"));
    struct stat Info {};
    ASSERT_EQ(::stat(Path.c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
}

TEST_F(TextFiles, FailedSaveReportsFalse)
{
    EXPECT_FALSE(SaveTextFile(PathOf("no-such-folder/out.txt"), "x"));

    // A folder where the file should be: the temporary file is written, the
    // rename fails, and nothing is left behind.
    fs::create_directory(Dir / "taken");
    EXPECT_FALSE(SaveTextFile(PathOf("taken"), "x"));
    EXPECT_TRUE(fs::is_directory(Dir / "taken"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});

    EXPECT_THROW(ReplaceFileContents(PathOf("no-such-folder/out.txt"), "x"), EKWFileError);
}

// Writing stops half-way, as on a full disk (the file size limit applies to
// root too): the old file must survive whole.
TEST_F(TextFiles, FailedWriteKeepsTheOldFile)
{
    const std::string Path = PathOf("settings.ini");
    const std::string Old = "Width=600\r\nHeight=200\r\n";
    Write(Path, Old);

    struct rlimit Saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Saved), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit Small = Saved;
    Small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);
    const bool Saved1 = SaveTextFile(Path, std::string(100000, 'y'));
    ::setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(Saved1);
    EXPECT_EQ(Read(Path), Old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"settings.ini"});
}

} // namespace
