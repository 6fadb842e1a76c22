#include "drawsetup/roster/thumbnailloader.h"

#include "imaging/photoloader.h"
#include "imaging/pictureconverter.h"

#include <QFileInfo>

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {
}

ThumbnailLoader::~ThumbnailLoader() {
    m_work.cancelPending();
    m_work.waitForDone();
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
    // The work is waited for in the destructor, so the workers may use this;
    // a delivery queued for a destroyed loader is dropped by Qt.
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        m_work.start([this, generation, i, path, box] {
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
    m_work.cancelPending();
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
