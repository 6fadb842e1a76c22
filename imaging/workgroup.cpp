/*
 * Runs a group's tasks on a shared lane pool with at most `parallel` of them at once, and queues
 * the rest. The counters and the queue live in a State shared with every started task. A finishing
 * task can therefore start the next queued one and wake waiters even after the WorkGroup is gone.
 */
#include "imaging/workgroup.h"

#include <QDeadlineTimer>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Imaging {

struct WorkGroup::State : std::enable_shared_from_this<WorkGroup::State> {
    QThreadPool* pool = nullptr;
    int parallel = 1;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::function<void()>> queued;
    int running = 0;

    // Called with the lock held: hands queued tasks to the lane while there
    // is room in the group.
    void pump() {
        while (running < parallel && !queued.empty()) {
            std::function<void()> task = std::move(queued.front());
            queued.pop_front();
            ++running;
            // The task keeps the State alive, which matters when the WorkGroup was abandoned and
            // destroyed first.
            std::shared_ptr<State> self = shared_from_this();
            pool->start([self, task = std::move(task)] {
                task();
                std::lock_guard<std::mutex> lock(self->mutex);
                --self->running;
                self->pump();
                if (self->running == 0 && self->queued.empty())
                    self->idle.notify_all();
            });
        }
    }
};

WorkGroup::WorkGroup(ThreadBudget::Lane lane, int parallel) : m_state(std::make_shared<State>()) {
    ThreadBudget& budget = ThreadBudget::shared();
    m_state->pool = &budget.pool(lane);
    // Zero or a negative count takes the lane's whole thread count.
    m_state->parallel = parallel > 0 ? parallel : budget.threads(lane);
}

WorkGroup::~WorkGroup() {
    cancelPending();
    // Queued tasks are dropped; running ones are waited for unless abandon() was called.
    if (!m_abandoned)
        waitForDone();
}

void WorkGroup::start(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->queued.push_back(std::move(task));
    m_state->pump();
}

void WorkGroup::cancelPending() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->queued.clear();
    // Running tasks are not stopped. With none running, waiters are woken now, since no finishing
    // task will do it.
    if (m_state->running == 0)
        m_state->idle.notify_all();
}

bool WorkGroup::waitForDone(int ms) {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    const auto done = [this] { return m_state->running == 0 && m_state->queued.empty(); };
    if (ms < 0) {
        m_state->idle.wait(lock, done);
        return true;
    }
    return m_state->idle.wait_for(lock, std::chrono::milliseconds(ms), done);
}

bool WorkGroup::isIdle() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->running == 0 && m_state->queued.empty();
}

int WorkGroup::running() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->running;
}

int WorkGroup::parallel() const {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->parallel;
}

void WorkGroup::releaseStuck() {
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ++m_state->parallel;
    // Raising the group's limit lets pump() start a queued task while a blocked one keeps its
    // slot.
    m_state->pool->releaseThread();
    m_state->pump();
}

void WorkGroup::abandon() {
    m_abandoned = true;
}

} // namespace Imaging
