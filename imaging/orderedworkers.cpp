/*
 * Runs items on a WorkGroup whose threads each claim the next index under one mutex, never going
 * lookAhead places past the next index to take. A finished item stores its exception and flag,
 * wakes the consumer and calls onReady. The consumer takes items strictly in order, which moves
 * the window and wakes waiting workers. Cancelling sets one flag that both waits check.
 */
#include "imaging/orderedworkers.h"

#include <algorithm>

namespace Imaging {

// A request of 0 or less asks the Convert lane, a lane answer of 0 still gives 1, and there are
// never more threads than items: a lane of 8 with 3 items gives 3.
int OrderedWorkers::threadsFor(int requested, size_t count) {
    if (count == 0)
        return 0;
    const int wanted =
        requested > 0 ? requested : ThreadBudget::shared().threads(ThreadBudget::Lane::Convert);
    return int(std::clamp<size_t>(size_t(std::max(wanted, 1)), 1, count));
}

OrderedWorkers::OrderedWorkers(size_t count, Task task, const OrderedPoolOptions& options)
    : m_count(count), m_task(std::move(task)), m_onReady(options.onReady),
      m_threadCount(threadsFor(options.threads, count)),
      m_lookAhead(options.lookAhead > 0 ? size_t(options.lookAhead)
                                        : size_t(std::max(m_threadCount, 1)) * 2),
      m_finished(count, 0), m_errors(count) {
    if (m_count == 0)
        return;
    // Several workers hold ImageMagick to 1 thread unless the options name a number; a single
    // worker passes 0, which leaves the limit alone.
    const int magickThreads = options.magickThreads > 0 ? options.magickThreads
                              : m_threadCount > 1       ? 1
                                                        : 0;
    m_magickLimit = std::make_unique<MagickThreadLimit>(unsigned(magickThreads));
    m_work = std::make_unique<WorkGroup>(ThreadBudget::Lane::Convert, m_threadCount);
    for (int t = 0; t < m_threadCount; ++t)
        m_work->start([this] { work(); });
}

OrderedWorkers::~OrderedWorkers() {
    cancel();
    m_work.reset(); // waits for the running items
    // Released only after the workers have stopped, so no running item sees the old limit come
    // back.
    m_magickLimit.reset();
}

void OrderedWorkers::work() {
    for (;;) {
        size_t i;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // With lookAhead 4 and item 2 next to take, items up to 5 may start; item 6 waits
            // until item 2 is taken.
            m_roomToStart.wait(lock, [this] {
                return m_cancelled || m_nextToStart >= m_count ||
                       m_nextToStart < m_nextToTake + m_lookAhead;
            });
            if (m_cancelled || m_nextToStart >= m_count)
                return;
            i = m_nextToStart++;
        }
        std::exception_ptr error;
        try {
            m_task(i);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_errors[i] = error;
            m_finished[i] = 1;
        }
        m_itemReady.notify_all();
        if (m_onReady)
            m_onReady();
    }
}

// Only the next index in order counts; a later item that has finished waits until the consumer
// reaches it.
bool OrderedWorkers::nextReadyLocked() const {
    return !m_cancelled && m_nextToTake < m_count && m_finished[m_nextToTake];
}

std::optional<size_t> OrderedWorkers::waitNext() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_itemReady.wait(
        lock, [this] { return m_cancelled || m_nextToTake >= m_count || nextReadyLocked(); });
    return take(lock);
}

std::optional<size_t> OrderedWorkers::takeReady() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return take(lock);
}

std::optional<size_t> OrderedWorkers::take(std::unique_lock<std::mutex>& lock) {
    if (!nextReadyLocked())
        return std::nullopt;
    const size_t i = m_nextToTake++;
    // The index advances even for a failed item, so the following call goes on with the item after
    // it.
    const std::exception_ptr error = std::move(m_errors[i]);
    // Unlocked before notifying and rethrowing, so woken workers do not block on the mutex and the
    // exception leaves with no lock held.
    lock.unlock();
    m_roomToStart.notify_all();
    if (error)
        std::rethrow_exception(error);
    return i;
}

void OrderedWorkers::cancel() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    m_roomToStart.notify_all();
    m_itemReady.notify_all();
}

} // namespace Imaging
