#include "qxconv/core/batchrunner.h"

#include <QEventLoop>
#include <QMetaObject>

namespace Qxconv {

BatchRunner::BatchRunner(QObject* parent) : QObject(parent) {
}

BatchRunner::~BatchRunner() {
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

bool BatchRunner::start(const BatchRequest& request) {
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_running = true;
    m_result = BatchResult();
    m_converter = std::make_unique<BatchConverter>();
    BatchConverter* converter = m_converter.get();
    m_thread = std::thread([this, converter, request] {
        const BatchResult result =
            converter->run(request, [this](int position, const QStringList& lines) {
                QMetaObject::invokeMethod(
                    this, [this, position, lines] { emit fileDone(position, lines); },
                    Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, result] { done(result); }, Qt::QueuedConnection);
    });
    return true;
}

void BatchRunner::cancel() {
    if (m_running && m_converter)
        m_converter->cancel();
}

void BatchRunner::waitForFinished() {
    if (!m_running)
        return;
    QEventLoop loop;
    connect(this, &BatchRunner::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void BatchRunner::done(const BatchResult& result) {
    if (m_thread.joinable())
        m_thread.join();
    m_result = result;
    m_running = false;
    emit finished();
}

} // namespace Qxconv
