#include "imaging/photoprefetcher.h"

#include "imaging/photoloader.h"

#include <QMutexLocker>

PhotoPrefetcher::PhotoPrefetcher(int capacity) : m_capacity(capacity) {
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PhotoPrefetcher::~PhotoPrefetcher() {
    m_pool.clear();
    m_pool.waitForDone();
}

void PhotoPrefetcher::setTarget(const QSize& box, bool enlarge) {
    QMutexLocker lock(&m_mutex);
    if (box == m_box && enlarge == m_enlarge)
        return;
    m_box = box;
    m_enlarge = enlarge;
    ++m_generation;
    m_entries.clear();
    m_pool.clear(); // decodes for the old size that have not started yet
}

void PhotoPrefetcher::request(qint64 key, const QString& path) {
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        it->lastUse = ++m_clock;
        return;
    }
    Entry e;
    e.generation = m_generation;
    e.lastUse = ++m_clock;
    m_entries.insert(key, e);
    evict();
    const QSize box = m_box;
    const bool enlarge = m_enlarge;
    const quint64 generation = m_generation;
    m_pool.start([this, key, path, box, enlarge, generation] {
        QImage img = PhotoLoader::loadFitted(path, box, enlarge);
        QMutexLocker l(&m_mutex);
        auto found = m_entries.find(key);
        if (found == m_entries.end() || found->generation != generation)
            return; // dropped meanwhile
        found->image = std::move(img);
        found->ready = true;
    });
}

bool PhotoPrefetcher::take(qint64 key, QImage* image) {
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->ready)
        return false;
    *image = it->image;
    it->lastUse = ++m_clock;
    return true;
}

bool PhotoPrefetcher::isReady(qint64 key) const {
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(key);
    return it != m_entries.constEnd() && it->ready;
}

void PhotoPrefetcher::clear() {
    QMutexLocker lock(&m_mutex);
    ++m_generation;
    m_entries.clear();
    m_pool.clear();
}

void PhotoPrefetcher::waitForIdle() {
    m_pool.waitForDone();
}

void PhotoPrefetcher::evict() {
    // Called with the lock held: drop the least recently used entries.
    while (m_entries.size() > m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        m_entries.erase(oldest);
    }
}
