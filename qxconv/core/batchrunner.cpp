/*
 * Runs a single BatchConverter on a one-slot work group. Its progress and final result are carried
 * back to the runner's own thread through queued calls, so fileDone() and finished() are emitted
 * there in the order the converter reported them.
 */
#include "qxconv/core/batchrunner.h"

#include <QMetaObject>

namespace Qxconv {

BatchRunner::BatchRunner(QObject* parent) : QObject(parent) {
}

BatchRunner::~BatchRunner() {
    cancel();
    m_work.waitForDone();
}

bool BatchRunner::start(const BatchRequest& request) {
    if (m_running)
        return false;
    // Waiting here also means no old task still uses the converter that the next lines replace.
    m_work.waitForDone(); // the last batch's task has already delivered its result
    m_running = true;
    m_result = BatchResult();
    m_converter = std::make_unique<BatchConverter>();
    BatchConverter* converter = m_converter.get();
    m_work.start([this, converter, request] {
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

void BatchRunner::done(const BatchResult& result) {
    m_result = result;
    m_running = false;
    emit finished();
}

} // namespace Qxconv
