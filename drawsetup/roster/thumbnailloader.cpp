#include "drawsetup/roster/thumbnailloader.h"

#include "imaging/photoloader.h"
#include "imaging/pictureconverter.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbnailLoader::~ThumbnailLoader() {
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ThumbnailLoader::loadOne(const QString& path, const QSize& box) {
    QImage image = PhotoLoader::loadFitted(path, box, false);
    if (!image.isNull() || !QFileInfo(path).isFile())
        return image;
    // Types Qt has no reader for (PSD, some TIFF and ICO variants).
    return Imaging::previewPicture(path, box);
}

void ThumbnailLoader::load(const QStringList& paths, const QSize& box) {
    cancel();
    const int generation = m_generation;
    m_pending = int(paths.size());
    // The pool is waited for in the destructor, so the workers may use this;
    // a delivery queued for a destroyed loader is dropped by Qt.
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        m_pool.start([this, generation, i, path, box] {
            const QImage image = loadOne(path, box);
            QMetaObject::invokeMethod(
                this, [this, generation, i, image] { deliver(generation, i, image); },
                Qt::QueuedConnection);
        });
    }
    if (paths.isEmpty())
        QMetaObject::invokeMethod(this, &ThumbnailLoader::allReady, Qt::QueuedConnection);
}

void ThumbnailLoader::cancel() {
    m_pool.clear();
    ++m_generation;
    m_pending = 0;
}

void ThumbnailLoader::deliver(int generation, int index, const QImage& image) {
    if (generation != m_generation)
        return;
    emit thumbnailReady(index, image);
    if (--m_pending == 0)
        emit allReady();
}

bool ThumbnailLoader::waitForDone(int msecs) {
    if (m_pending == 0)
        return true;
    QEventLoop loop;
    connect(this, &ThumbnailLoader::allReady, &loop, &QEventLoop::quit);
    if (msecs >= 0)
        QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
    return m_pending == 0;
}
