#pragma once

#include "qxconv/core/batchconverter.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <thread>

namespace Qxconv {

// Runs one batch on a thread of its own, so the window that started it goes
// on handling its events. Its signals arrive on the thread that owns the
// runner, in order.
class BatchRunner : public QObject {
    Q_OBJECT
public:
    explicit BatchRunner(QObject* parent = nullptr);
    ~BatchRunner() override; // cancels a running batch and waits for it

    // Starts the batch; false while another one runs.
    bool start(const BatchRequest& request);
    void cancel();
    bool isRunning() const { return m_running; }
    // Waits, handling events, until the batch has ended.
    void waitForFinished();
    const BatchResult& result() const { return m_result; }

signals:
    void fileDone(int position, const QStringList& lines); // position -1: the closing lines
    void finished();

private:
    void done(const BatchResult& result);

    std::unique_ptr<BatchConverter> m_converter;
    std::thread m_thread;
    bool m_running = false;
    BatchResult m_result;
};

} // namespace Qxconv
