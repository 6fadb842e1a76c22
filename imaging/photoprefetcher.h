#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace Imaging {
class WorkGroup;
}

// Prepares photos at display size on worker threads, ahead of use. The
// window's thread asks for what is ready and never waits for a decode. The
// cache is bounded: it keeps what was asked for lately and drops the rest.
//
// A read that hangs (a file on a share that stopped answering) is given up
// after readLimitMs: the photo then counts as ready and unreadable, the path
// is not tried again, and the stuck worker is replaced so the others go on.
// Destroying the prefetcher never waits for a stuck read.
class PhotoPrefetcher {
public:
    // How a photo is read: PhotoLoader::loadFitted unless a test says otherwise.
    using Loader = std::function<QImage(const QString& path, const QSize& box, bool enlarge)>;

    explicit PhotoPrefetcher(int capacity = 32, int readLimitMs = 3000, Loader loader = {});
    ~PhotoPrefetcher();
    PhotoPrefetcher(const PhotoPrefetcher&) = delete;
    PhotoPrefetcher& operator=(const PhotoPrefetcher&) = delete;

    // Drops every prepared picture when the target size or mode changes.
    void setTarget(const QSize& box, bool enlarge);
    QSize box() const;
    // Pictures prepared ahead in this PhotoCache folder are used when sound
    // and fresh; anything else is decoded from the photo. Empty: no cache.
    void setCacheFolder(const QString& folder);
    // The size the cache's entries were made at, when pictures are wanted at
    // another (smaller) size: such an entry is scaled down instead of the
    // photo decoded again.
    void setCacheBox(const QSize& box);
    // How many prepared pictures are kept (at least as many as are shown at once).
    void setCapacity(int capacity);

    // Starts preparing `path` unless it is ready or under way.
    void request(qint64 key, const QString& path);
    // True with the picture (null for a missing, broken or stuck file) when
    // ready; a read running past the limit is given up here.
    bool take(qint64 key, QImage* image);
    bool isReady(qint64 key) const;
    void clear();
    void waitForIdle(); // tests and benchmarks only

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<Imaging::WorkGroup> m_work; // on the budget's display lane
};
