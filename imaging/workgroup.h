#pragma once

#include "imaging/threadbudget.h"

#include <functional>
#include <memory>

namespace Imaging {

// One user's share of a lane of the ThreadBudget: its tasks run on the
// lane's threads, at most `parallel` of them at once, in the order started.
// The group can drop what has not started and wait for its own tasks without
// touching the lane's other users. Destroying it drops what has not started
// and waits for what runs, unless abandon() was called.
class WorkGroup {
public:
    // `parallel` 0: as many as the lane has threads.
    explicit WorkGroup(ThreadBudget::Lane lane, int parallel = 0);
    ~WorkGroup();
    WorkGroup(const WorkGroup&) = delete;
    WorkGroup& operator=(const WorkGroup&) = delete;

    void start(std::function<void()> task);
    // Tasks that have not started yet never will.
    void cancelPending();
    // Waits until no task of the group is queued or running; false when the
    // time ran out first. -1 waits as long as it takes.
    bool waitForDone(int ms = -1);
    bool isIdle() const;
    int parallel() const;
    // How many of its tasks are running now.
    int running() const;

    // A running task is stuck (a read that does not return): another may
    // start in its place, on a thread of its own.
    void releaseStuck();
    // The destructor no longer waits: tasks still running end on their own
    // and must only touch what they share.
    void abandon();

private:
    struct State;
    std::shared_ptr<State> m_state;
    bool m_abandoned = false;
};

} // namespace Imaging
