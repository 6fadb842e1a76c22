#include "imaging/photocachebuilder.h"

#include "imaging/photocache.h"
#include "imaging/workgroup.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>
#include <QWaitCondition>

#include <algorithm>

// Shared with the workers, so one that comes back from a stuck read after
// the builder is gone finds it still there.
struct PhotoCacheBuilder::State {
    mutable QMutex mutex;
    QWaitCondition finished; // the work is through
    QString folder;
    QStringList sources;
    QSize box;
    bool enlarge = true;
    int next = 0;
    int done = 0;
    int busy = 0;
    quint64 generation = 0;
    bool paused = false;
    bool stopping = false;

    int loops = 0; // workers running now

    // A worker: photos until there are none left, the work is paused or the
    // builder goes. It ends then and gives its thread back to the lane, so
    // other users of the lane get their turn; build() and a resume start
    // workers again.
    void run() {
        QMutexLocker lock(&mutex);
        while (!stopping && !paused && next < sources.size()) {
            const QString source = sources[next++];
            const PhotoCache cache(folder);
            const QSize b = box;
            const bool e = enlarge;
            const quint64 g = generation;
            ++busy;
            lock.unlock();
            cache.make(source, b, e);
            lock.relock();
            --busy;
            if (g == generation)
                ++done;
        }
        --loops;
        if (next >= sources.size() && busy == 0)
            finished.wakeAll();
    }
};

PhotoCacheBuilder::PhotoCacheBuilder(int threads)
    : m_state(std::make_shared<State>()),
      m_work(std::make_unique<Imaging::WorkGroup>(Imaging::ThreadBudget::Lane::Idle, threads)) {
}

void PhotoCacheBuilder::startWorkers() {
    // Called with the state's lock held.
    State& s = *m_state;
    if (s.stopping || s.paused)
        return;
    const int wanted = std::min(m_work->parallel(), int(s.sources.size()) - s.next);
    for (; s.loops < wanted; ++s.loops) {
        std::shared_ptr<State> shared = m_state;
        m_work->start([shared] { shared->run(); });
    }
}

PhotoCacheBuilder::~PhotoCacheBuilder() {
    {
        QMutexLocker lock(&m_state->mutex);
        m_state->stopping = true;
    }
    // A photo takes a fraction of a second; a worker stuck on a file that
    // does not answer is left behind and ends with the process.
    if (!m_work->waitForDone(1000))
        m_work->abandon();
}

void PhotoCacheBuilder::build(const QString& cacheFolder, const QStringList& sources,
                              const QSize& box, bool enlarge) {
    QMutexLocker lock(&m_state->mutex);
    m_state->folder = cacheFolder;
    m_state->sources = sources;
    m_state->box = box;
    m_state->enlarge = enlarge;
    m_state->next = 0;
    m_state->done = 0;
    ++m_state->generation;
    startWorkers();
}

void PhotoCacheBuilder::setPaused(bool paused) {
    QMutexLocker lock(&m_state->mutex);
    m_state->paused = paused;
    startWorkers(); // a resume: the workers that ended at the pause come back
}

bool PhotoCacheBuilder::isPaused() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->paused;
}

int PhotoCacheBuilder::done() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->done;
}

int PhotoCacheBuilder::total() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->sources.size();
}

bool PhotoCacheBuilder::waitForDone(int timeoutMs) {
    QMutexLocker lock(&m_state->mutex);
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever
                                                : QDeadlineTimer(timeoutMs));
    while (m_state->next < m_state->sources.size() || m_state->busy > 0)
        if (!m_state->finished.wait(&m_state->mutex, deadline))
            return false;
    return true;
}
