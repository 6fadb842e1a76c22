#pragma once

#include "imaging/workgroup.h"
#include "qxconv/core/batchconverter.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace Qxconv {

// Runs one batch in the background (its files on the budget's conversion
// lane), so the window that started it goes on handling its events. Its
// signals arrive on the thread that owns the runner, in order; finished()
// comes once the batch has ended, also after cancel().
class BatchRunner : public QObject {
    Q_OBJECT
public:
    explicit BatchRunner(QObject* parent = nullptr);
    ~BatchRunner() override; // cancels a running batch and waits for it

    // Starts the batch; false while another one runs.
    bool start(const BatchRequest& request);
    void cancel();
    bool isRunning() const { return m_running; }
    const BatchResult& result() const { return m_result; }

signals:
    void fileDone(int position, const QStringList& lines); // position -1: the closing lines
    void finished();

private:
    void done(const BatchResult& result);

    std::unique_ptr<BatchConverter> m_converter;
    Imaging::WorkGroup m_work{Imaging::ThreadBudget::Lane::Service, 1};
    bool m_running = false;
    BatchResult m_result;
};

} // namespace Qxconv
