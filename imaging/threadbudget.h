#pragma once

#include <array>
#include <memory>

class QThreadPool;

namespace Imaging {

// The one owner of a process's background threads, as PixelBudget is of the
// memory pictures take. Background work runs in lanes, one thread pool each,
// whose sizes are decided here and nowhere else: from the number of cores
// (VANTEO_THREADS overrides it, for tests and small machines). Code asks for
// its share of a lane through a WorkGroup instead of starting threads.
class ThreadBudget {
public:
    enum class Lane {
        Display, // pictures someone is looking at: rolling photos, thumbnails, previews
        Convert, // conversions of the import and the converter, one file a thread
        Idle,    // work nobody waits for (the display cache), at idle priority
        Check,   // checks a person waits for: reading every photo, preparing an upload
        Service, // long-lived loops that mostly wait, such as the check-in's server
    };
    static constexpr int kLanes = 5;

    // The budget of this process.
    static ThreadBudget& shared();

    int cores() const { return m_cores; }
    int threads(Lane lane) const;
    QThreadPool& pool(Lane lane);

    // Stops taking work and waits up to `ms` for what runs. A lane whose work
    // does not return (a read stuck on a share that stopped answering) is
    // left to end with the process; the others are closed. Called at exit.
    void shutdown(int ms);

    ~ThreadBudget();
    ThreadBudget(const ThreadBudget&) = delete;
    ThreadBudget& operator=(const ThreadBudget&) = delete;

private:
    ThreadBudget();

    int m_cores;
    std::array<QThreadPool*, kLanes> m_pools{};
};

} // namespace Imaging
