#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThreadPool>

// Prepares photos at display size on worker threads, ahead of use. The
// window's thread asks for what is ready and never waits for a decode. The
// cache is bounded: it keeps what was asked for lately and drops the rest.
class PhotoPrefetcher {
public:
    explicit PhotoPrefetcher(int capacity = 32);
    ~PhotoPrefetcher();

    // Drops every prepared picture when the target size or mode changes.
    void setTarget(const QSize& box, bool enlarge);
    QSize box() const { return m_box; }

    // Starts preparing `path` unless it is ready or under way.
    void request(qint64 key, const QString& path);
    // True with the picture (null for a missing or broken file) when ready.
    bool take(qint64 key, QImage* image);
    bool isReady(qint64 key) const;
    void clear();
    void waitForIdle(); // tests and benchmarks only

private:
    struct Entry {
        bool ready = false;
        QImage image;
        quint64 generation = 0;
        quint64 lastUse = 0;
    };
    void evict();

    mutable QMutex m_mutex;
    QHash<qint64, Entry> m_entries;
    QThreadPool m_pool;
    QSize m_box;
    bool m_enlarge = true;
    quint64 m_generation = 0;
    quint64 m_clock = 0;
    int m_capacity;
};
