#include "gui/libexif/ReadInOrder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quorvane {

namespace {

// What the readers and the caller share: which reads are finished, and the first the caller
// waits for, so that a reader wakes the caller only when the finished start of the list grows.
struct Finished {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<bool> done;
    std::size_t awaited = 0;
};

// Stops the readers and waits for them however the call ends, an exception included.
struct Readers {
    std::atomic<bool>& stopped;
    std::vector<std::thread> threads;

    ~Readers()
    {
        stopped = true;
        for (std::thread& thread : threads)
            thread.join();
    }
};

std::size_t readOneByOne(std::size_t count, const std::function<void(std::size_t index)>& read,
                         const std::function<bool(std::size_t done)>& keepGoing)
{
    for (std::size_t i = 0; i < count; ++i) {
        read(i);
        if (keepGoing && !keepGoing(i + 1))
            return i + 1;
    }
    return count;
}

} // namespace

std::size_t ReadInOrder(std::size_t count, std::size_t inFlight,
                        const std::function<void(std::size_t index)>& read,
                        const std::function<bool(std::size_t done)>& keepGoing)
{
    inFlight = std::min(inFlight, count);
    if (inFlight <= 1)
        return readOneByOne(count, read, keepGoing);

    Finished finished;
    finished.done.assign(count, false);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto reader = [&] {
        for (;;) {
            if (stopped.load(std::memory_order_relaxed))
                return;
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            read(i);
            std::lock_guard lock(finished.mutex);
            finished.done[i] = true;
            if (i == finished.awaited)
                finished.changed.notify_one();
        }
    };
    Readers readers{stopped, {}};
    readers.threads.reserve(inFlight);
    // A system out of threads gets the reads with fewer, or none of its own.
    try {
        for (std::size_t i = 0; i < inFlight; ++i)
            readers.threads.emplace_back(reader);
    } catch (const std::system_error&) {
        if (readers.threads.empty())
            return readOneByOne(count, read, keepGoing);
    }

    std::size_t done = 0;
    while (done < count) {
        {
            std::unique_lock lock(finished.mutex);
            finished.changed.wait(lock, [&] { return finished.done[done]; });
            while (done < count && finished.done[done])
                ++done;
            finished.awaited = done;
        }
        if (keepGoing && !keepGoing(done))
            break;
    }
    return done;
}

} // namespace quorvane
