#pragma once

#include "imaging/magickthreadlimit.h"
#include "imaging/workgroup.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Imaging {

struct OrderedPoolOptions {
    // Items worked on at once, on the budget's conversion lane; 0: as many
    // as the lane has threads; never more than the items.
    int threads = 0;
    int lookAhead = 0; // items running or finished but not yet taken; 0: two per thread
    // ImageMagick's threads while the pool runs; 0: 1 when the pool runs
    // several threads (they keep the cores busy), otherwise left as it is.
    int magickThreads = 0;
    // Called on a worker thread each time an item has finished (say, to post
    // a wake-up to the consumer's event loop).
    std::function<void()> onReady;
};

// Works on items 0..count-1 on several threads and lets one consumer take
// them in order. An item starts only while it is fewer than `lookAhead`
// places ahead of the next one to take. An exception thrown by an item is
// kept and rethrown to the consumer when it takes that item; the other items
// are not affected. OrderedPool is the typed front of this class.
class OrderedWorkers {
public:
    using Task = std::function<void(size_t index)>;

    // Starts the work at once.
    OrderedWorkers(size_t count, Task task, const OrderedPoolOptions& options);
    // Cancels, then waits for the running items.
    ~OrderedWorkers();
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    // The index of the next item in order, once it has finished; nothing when
    // every item is taken or the pool is cancelled.
    std::optional<size_t> waitNext();
    // The same without waiting: nothing as well while the next item runs.
    std::optional<size_t> takeReady();
    // No item starts any more and nothing more is handed out; the running
    // items finish on their threads. Any thread may call it.
    void cancel();

    int threads() const { return m_threadCount; }
    // The threads a pool of `count` items runs when `requested` are asked for.
    static int threadsFor(int requested, size_t count);

private:
    void work();
    bool nextReadyLocked() const;
    std::optional<size_t> take(std::unique_lock<std::mutex>& lock);

    const size_t m_count;
    const Task m_task;
    const std::function<void()> m_onReady;
    const int m_threadCount;
    const size_t m_lookAhead;

    std::mutex m_mutex;
    std::condition_variable m_roomToStart; // for workers: the window moved, or cancelled
    std::condition_variable m_itemReady;   // for the consumer: an item finished, or cancelled
    std::vector<char> m_finished;
    std::vector<std::exception_ptr> m_errors;
    size_t m_nextToStart = 0;
    size_t m_nextToTake = 0;
    bool m_cancelled = false;

    std::unique_ptr<MagickThreadLimit> m_magickLimit;
    std::unique_ptr<WorkGroup> m_work;
};

} // namespace Imaging
