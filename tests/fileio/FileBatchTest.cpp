// TFileBatch: many files written from several threads, replaced together; an
// uncommitted batch leaves nothing behind.
#include "fileio/FileBatch.h"
#include "i18n/Language.h"
#include "imaging/ImagingError.h"
#include "tests/fileio/FaultFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

#include <thread>

#include <sys/resource.h>

namespace {

QString QPath(const std::string& Path)
{
    return QString::fromStdString(Path);
}

QByteArray BytesOf(const std::string& S)
{
    return QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}

} // namespace

class FileBatchTest : public FaultFolderTest, public ::testing::Test {
protected:
    void SetUp() override { MakeFolder("batch"); }
    void TearDown() override { RemoveFolder(); }
};

TEST_F(FileBatchTest, AddsFromManyThreadsCommitTogether)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 40;
    Write(PathOf("t0_0"), "old");
    TFileBatch Batch;
    std::vector<std::thread> Workers;
    for (int T = 0; T < kThreads; ++T)
        Workers.emplace_back([&, T] {
            for (int I = 0; I < kEach; ++I) {
                const std::string Name = "t" + std::to_string(T) + "_" + std::to_string(I);
                Batch.Add(QPath(PathOf(Name)), BytesOf(Name + std::string(I * 100, 'x')));
            }
        });
    for (std::thread& Worker : Workers)
        Worker.join();
    EXPECT_EQ(Batch.Count(), kThreads * kEach);
    // Nothing is in place before the commit.
    EXPECT_EQ(Read(PathOf("t0_0")), "old");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"t0_0"});

    Batch.Commit();
    EXPECT_EQ(Batch.Count(), 0);
    const std::vector<std::string> Names = Entries(Dir);
    EXPECT_EQ(Names.size(), static_cast<std::size_t>(kThreads * kEach));
    for (int T = 0; T < kThreads; ++T)
        for (int I = 0; I < kEach; ++I) {
            const std::string Name = "t" + std::to_string(T) + "_" + std::to_string(I);
            EXPECT_EQ(Read(PathOf(Name)), Name + std::string(I * 100, 'x'));
        }
}

// Each added file stays open until the commit: a batch larger than the soft
// descriptor limit must still go through.
TEST_F(FileBatchTest, BatchLargerThanTheSoftDescriptorLimit)
{
    rlimit Saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &Saved), 0);
    if (Saved.rlim_max < 1024)
        GTEST_SKIP() << "the hard descriptor limit is too low to show this";
    rlimit Low = Saved;
    Low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &Low), 0);
    {
        TFileBatch Batch;
        for (int I = 0; I < 300; ++I)
            Batch.Add(QPath(PathOf(std::to_string(I))), BytesOf(std::to_string(I)));
        Batch.Commit();
    }
    ::setrlimit(RLIMIT_NOFILE, &Saved);
    EXPECT_EQ(Entries(Dir).size(), 300u);
    EXPECT_EQ(Read(PathOf("299")), "299");
}

TEST_F(FileBatchTest, UncommittedBatchLeavesOldFilesAndNoTemporaries)
{
    Write(PathOf("a.jpg"), "old a");
    {
        TFileBatch Batch;
        Batch.Add(QPath(PathOf("a.jpg")), "new a");
        Batch.Add(QPath(PathOf("b.jpg")), "new b");
        Batch.Discard();
        EXPECT_EQ(Batch.Count(), 0);
        Batch.Commit(); // nothing left to commit
        Batch.Add(QPath(PathOf("a.jpg")), "newer a");
    } // destroyed uncommitted
    EXPECT_EQ(Read(PathOf("a.jpg")), "old a");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"a.jpg"});
}

TEST_F(FileBatchTest, FailuresNameTheFileAndTheReason)
{
    std::filesystem::create_directory(PathOf("kept"));
    std::filesystem::create_directory(PathOf("gone"));
    TFileBatch Batch;
    // A target that cannot be written fails at once.
    EXPECT_THROW(Batch.Add(QPath(PathOf("missing/x.jpg")), "x"), EFileWriteError);
    Batch.Add(QPath(PathOf("kept/1.jpg")), "one");
    Batch.Add(QPath(PathOf("gone/2.jpg")), "two");
    std::filesystem::remove_all(PathOf("gone"));
    try {
        Batch.Commit();
        ADD_FAILURE() << "a commit into a removed folder reported success";
    } catch (const EFileWriteError& E) {
        const std::string Message = E.what();
        EXPECT_NE(Message.find(PathOf("gone/2.jpg")), std::string::npos) << Message;
        EXPECT_NE(Message.find(SystemReason(ENOENT)), std::string::npos) << Message;
    }
    EXPECT_EQ(Batch.Count(), 0);
    EXPECT_EQ(Entries(PathOf("kept")), std::vector<std::string>{"1.jpg"});
}
