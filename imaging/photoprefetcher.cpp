#include "imaging/photoprefetcher.h"

#include "imaging/photocache.h"
#include "imaging/photoloader.h"
#include "imaging/workgroup.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPrefetch, "vanteo.prefetch", QtWarningMsg)

// Everything the workers touch: shared with them, so a worker that comes
// back from a stuck read after the prefetcher is gone finds it still there.
struct PhotoPrefetcher::State {
    struct Entry {
        bool ready = false;
        QImage image;
        QString path;
        quint64 generation = 0;
        quint64 lastUse = 0;
        qint64 requestedMs = 0;
        qint64 startedMs = -1; // when a worker began reading it
    };

    mutable QMutex mutex;
    QHash<qint64, Entry> entries;
    QSet<QString> stuckPaths; // given up: never read again
    QElapsedTimer clock;
    QSize box;
    bool enlarge = true;
    quint64 generation = 0;
    quint64 useClock = 0;
    qint64 lastNudgeMs = -1;
    int capacity = 32;
    int readLimitMs = 3000;
    Loader loader;
    QString cacheFolder;
    QSize cacheBox;

    void evict() {
        // Called with the lock held: drop the least recently used entries.
        while (entries.size() > capacity) {
            auto oldest = entries.begin();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->lastUse < oldest->lastUse)
                    oldest = it;
            entries.erase(oldest);
        }
    }
};

PhotoPrefetcher::PhotoPrefetcher(int capacity, int readLimitMs, Loader loader)
    : m_state(std::make_shared<State>()),
      m_work(std::make_unique<Imaging::WorkGroup>(Imaging::ThreadBudget::Lane::Display)) {
    m_state->capacity = capacity;
    m_state->readLimitMs = readLimitMs;
    m_state->loader = loader ? std::move(loader) : Loader(&PhotoLoader::loadFitted);
    m_state->clock.start();
}

PhotoPrefetcher::~PhotoPrefetcher() {
    m_work->cancelPending();
    // Decodes finish in a fraction of a second; a read stuck on a file that
    // does not answer must not keep the program from ending. Its task only
    // touches the shared state and ends on its own.
    if (m_work->waitForDone(1000))
        return;
    qCWarning(lcPrefetch) << "left a photo read that does not return";
    m_work->abandon();
}

void PhotoPrefetcher::setTarget(const QSize& box, bool enlarge) {
    QMutexLocker lock(&m_state->mutex);
    if (box == m_state->box && enlarge == m_state->enlarge)
        return;
    m_state->box = box;
    m_state->enlarge = enlarge;
    ++m_state->generation;
    m_state->entries.clear();
    m_work->cancelPending(); // decodes for the old size that have not started yet
}

void PhotoPrefetcher::setCacheFolder(const QString& folder) {
    QMutexLocker lock(&m_state->mutex);
    m_state->cacheFolder = folder;
}

void PhotoPrefetcher::setCacheBox(const QSize& box) {
    QMutexLocker lock(&m_state->mutex);
    m_state->cacheBox = box;
}

void PhotoPrefetcher::setCapacity(int capacity) {
    QMutexLocker lock(&m_state->mutex);
    m_state->capacity = std::max(1, capacity);
    m_state->evict();
}

QSize PhotoPrefetcher::box() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->box;
}

void PhotoPrefetcher::request(qint64 key, const QString& path) {
    State& s = *m_state;
    QMutexLocker lock(&s.mutex);
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        it->lastUse = ++s.useClock;
        return;
    }
    State::Entry e;
    e.path = path;
    e.generation = s.generation;
    e.lastUse = ++s.useClock;
    e.requestedMs = s.clock.elapsed();
    e.ready = s.stuckPaths.contains(path); // known to hang: unreadable at once
    s.entries.insert(key, e);
    s.evict();
    if (e.ready)
        return;
    const QSize box = s.box;
    const bool enlarge = s.enlarge;
    const quint64 generation = s.generation;
    const QString cacheFolder = s.cacheFolder;
    const QSize cacheBox = s.cacheBox;
    std::shared_ptr<State> shared = m_state;
    m_work->start([shared, key, path, box, enlarge, generation, cacheFolder, cacheBox] {
        {
            QMutexLocker l(&shared->mutex);
            auto found = shared->entries.find(key);
            if (found == shared->entries.end() || found->generation != generation)
                return; // dropped before it started
            found->startedMs = shared->clock.elapsed();
        }
        QImage img;
        if (!cacheFolder.isEmpty()) {
            const PhotoCache cache(cacheFolder);
            img = cache.load(path, box, enlarge);
            if (img.isNull() && cacheBox.isValid() && cacheBox != box) {
                const QImage larger = cache.load(path, cacheBox, enlarge);
                if (!larger.isNull())
                    img = larger.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            }
        }
        if (img.isNull())
            img = shared->loader(path, box, enlarge);
        QMutexLocker l(&shared->mutex);
        auto found = shared->entries.find(key);
        if (found == shared->entries.end() || found->generation != generation || found->ready)
            return; // dropped or given up meanwhile
        found->image = std::move(img);
        found->ready = true;
    });
}

bool PhotoPrefetcher::take(qint64 key, QImage* image) {
    State& s = *m_state;
    QMutexLocker lock(&s.mutex);
    auto it = s.entries.find(key);
    if (it == s.entries.end())
        return false;
    if (!it->ready && it->startedMs >= 0 && s.clock.elapsed() - it->startedMs > s.readLimitMs) {
        // The read hangs: the photo rolls as unreadable, and another worker
        // takes the place of the one that is stuck.
        qCWarning(lcPrefetch) << "gave up reading" << it->path;
        it->ready = true;
        it->image = QImage();
        s.stuckPaths.insert(it->path);
        m_work->releaseStuck();
    }
    if (!it->ready && it->startedMs < 0) {
        // Not begun for as long as a read may take while none of ours runs:
        // the lane's threads are held elsewhere (a hung share under another
        // reader). One more thread lets the queue move; at most once per limit.
        const qint64 now = s.clock.elapsed();
        if (now - it->requestedMs > s.readLimitMs && m_work->running() == 0 &&
            (s.lastNudgeMs < 0 || now - s.lastNudgeMs > s.readLimitMs)) {
            qCWarning(lcPrefetch) << "reads queued too long, adding a thread";
            s.lastNudgeMs = now;
            m_work->releaseStuck();
        }
    }
    if (!it->ready)
        return false;
    *image = it->image;
    it->lastUse = ++s.useClock;
    return true;
}

bool PhotoPrefetcher::isReady(qint64 key) const {
    QMutexLocker lock(&m_state->mutex);
    const auto it = m_state->entries.constFind(key);
    return it != m_state->entries.constEnd() && it->ready;
}

void PhotoPrefetcher::clear() {
    QMutexLocker lock(&m_state->mutex);
    ++m_state->generation;
    m_state->entries.clear();
    m_work->cancelPending();
}

void PhotoPrefetcher::waitForIdle() {
    m_work->waitForDone();
}
