#include "qxconv/core/previewloader.h"

namespace Qxconv {

PreviewLoader::PreviewLoader(QObject* parent) : QObject(parent) {
}

PreviewLoader::~PreviewLoader() {
    m_work.cancelPending();
    m_work.waitForDone();
}

void PreviewLoader::load(const QString& path, const QSize& box) {
    m_work.cancelPending(); // a request not started yet is out of date
    const int generation = ++m_generation;
    m_waitingFor = generation;
    m_work.start([this, generation, path, box] {
        SourcePreview p;
        p.path = path;
        p.info = Imaging::readPictureInfo(path);
        if (p.info.valid)
            p.preview = Imaging::previewOf(path, box);
        QMetaObject::invokeMethod(
            this,
            [this, generation, p] {
                if (generation != m_generation)
                    return;
                m_waitingFor = 0;
                emit loaded(p);
            },
            Qt::QueuedConnection);
    });
}

void PreviewLoader::cancel() {
    m_work.cancelPending();
    ++m_generation;
    m_waitingFor = 0;
}

} // namespace Qxconv
