// The scheduler of many pictures, with a fake loader that counts the pictures it holds:
// never more in memory at once than workers, each picture once, reports on the caller.
#include "cli/PictureBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Stands in for decoding a picture: holds it a while, counting how many are held at once.
// The first ones wait (for a second at most) until `workers` are held together, so a
// scheduler that runs too few in parallel shows too.
class TCountingLoader {
public:
    explicit TCountingLoader(int workers) : FWorkers(workers) {}
    void Load()
    {
        std::unique_lock lock(FMutex);
        FMost = std::max(FMost, ++FHeld);
        if (FHeld >= FWorkers)
            FFull = true;
        FChanged.notify_all();
        FChanged.wait_for(lock, 1s, [&] { return FFull; });
        lock.unlock();
        std::this_thread::sleep_for(2ms);
        lock.lock();
        --FHeld;
    }
    int Most() const { return FMost; }

private:
    const int FWorkers;
    std::mutex FMutex;
    std::condition_variable FChanged;
    int FHeld = 0, FMost = 0;
    bool FFull = false;
};

TEST(PictureBatch, HoldsNoMorePicturesThanWorkersAndReportsEachOnceOnTheCaller)
{
    struct TCase {
        std::size_t Count;
        int Workers;
        int MostHeld;
    };
    for (const TCase c : {TCase{30, 3, 3}, TCase{12, 1, 1}, TCase{2, 8, 2}, TCase{5, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.Count << " pictures, " << c.Workers << " workers");
        TCountingLoader loader(c.MostHeld);
        std::vector<int> worked(c.Count, 0), stored(c.Count, 0);
        std::vector<std::size_t> reported;
        const auto caller = std::this_thread::get_id();
        bool workOnCaller = false;
        RunPictureBatch(
            c.Count, c.Workers,
            [&](std::size_t index) {
                if (std::this_thread::get_id() == caller)
                    workOnCaller = true;
                loader.Load();
                ++worked[index];
                stored[index] = int(index) + 1;
            },
            [&](std::size_t index) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                EXPECT_EQ(stored[index], int(index) + 1) << "the work's result is seen";
                reported.push_back(index);
            });
        EXPECT_EQ(loader.Most(), c.MostHeld);
        EXPECT_FALSE(workOnCaller);
        EXPECT_TRUE(std::ranges::all_of(worked, [](int n) { return n == 1; }));
        std::ranges::sort(reported);
        std::vector<std::size_t> every(c.Count);
        for (std::size_t i = 0; i < c.Count; ++i)
            every[i] = i;
        EXPECT_EQ(reported, every);
    }
}

// A work that throws stops the batch: no picture is taken after it, and the exception
// reaches the caller once every worker has stopped.
TEST(PictureBatch, AThrowingWorkStopsTheBatchAndReachesTheCaller)
{
    std::mutex mutex;
    std::vector<std::size_t> taken, reported;
    auto run = [&] {
        RunPictureBatch(
            100, 1,
            [&](std::size_t index) {
                const std::scoped_lock lock(mutex);
                taken.push_back(index);
                if (index == 3)
                    throw std::runtime_error("no memory");
            },
            [&](std::size_t index) { reported.push_back(index); });
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(taken, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2}));
}

} // namespace
