#include "cli/PictureBatch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

void RunPictureBatch(std::size_t count, int workers,
                     const std::function<void(std::size_t index)>& work,
                     const std::function<void(std::size_t index)>& finished)
{
    if (count == 0)
        return;
    std::mutex mutex; // guards the members below
    std::condition_variable changed;
    std::size_t next = 0;
    std::deque<std::size_t> ended; // indexes done, not yet passed to finished
    std::exception_ptr failure;
    const std::size_t threadCount = std::min(std::size_t(std::max(workers, 1)), count);
    std::size_t running = threadCount;

    auto worker = [&] {
        for (;;) {
            std::size_t index = 0;
            {
                const std::scoped_lock lock(mutex);
                if (failure || next == count)
                    break;
                index = next++;
            }
            try {
                work(index);
            } catch (...) {
                const std::scoped_lock lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                break;
            }
            const std::scoped_lock lock(mutex);
            ended.push_back(index);
            changed.notify_all();
        }
        const std::scoped_lock lock(mutex);
        --running;
        changed.notify_all();
    };

    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    try {
        for (std::size_t i = 0; i < threadCount; ++i)
            threads.emplace_back(worker);
    } catch (...) {
        // The system gives no more threads: the ones it gave do all the pictures.
        if (threads.empty())
            throw;
        const std::scoped_lock lock(mutex);
        running -= threadCount - threads.size();
    }

    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [&] { return !ended.empty() || running == 0; });
        while (!ended.empty()) {
            const std::size_t index = ended.front();
            ended.pop_front();
            lock.unlock();
            finished(index);
            lock.lock();
        }
        if (running == 0)
            break;
    }
    lock.unlock();
    threads.clear();
    if (failure)
        std::rethrow_exception(failure);
}
