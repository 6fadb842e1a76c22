#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace Imaging {
class WorkGroup;
}

// Fills a PhotoCache in the background at the lowest priority the system
// has, so it takes only time nobody else wants. New work replaces what is
// left of the old; pausing holds it between two photos. Destroying the
// builder never waits for a read that does not return.
class PhotoCacheBuilder {
public:
    // `threads` 0: as many as the budget's idle lane has (they run only when
    // the cores are otherwise idle).
    explicit PhotoCacheBuilder(int threads = 0);
    ~PhotoCacheBuilder();
    PhotoCacheBuilder(const PhotoCacheBuilder&) = delete;
    PhotoCacheBuilder& operator=(const PhotoCacheBuilder&) = delete;

    void build(const QString& cacheFolder, const QStringList& sources, const QSize& box,
               bool enlarge);
    void setPaused(bool paused);
    bool isPaused() const;
    // Photos handled of the current work (made, already there, or unreadable).
    int done() const;
    int total() const;
    // Tests and benchmarks: waits until the current work is through.
    bool waitForDone(int timeoutMs = -1);

private:
    void startWorkers();

    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<Imaging::WorkGroup> m_work;
};
