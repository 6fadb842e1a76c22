/*
 * Builds one QThreadPool per lane, sized from the core count. A single process-wide instance is
 * created on the first call to shared(), which also registers a shutdown at exit. shutdown()
 * clears queued work and waits for running work against one deadline shared by all lanes.
 */
#include "imaging/threadbudget.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcThreads, "vanteo.threads", QtWarningMsg)

namespace Imaging {

namespace {

int coresFromEnvironment() {
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("VANTEO_THREADS", &ok);
    // Only a positive integer overrides; 0, a negative number or text falls back to the detected
    // count, which is at least 1.
    if (ok && set > 0)
        return set;
    return std::max(1, QThread::idealThreadCount());
}

ThreadBudget* g_budget = nullptr;

void shutdownAtExit() {
    if (g_budget)
        g_budget->shutdown(1000);
}

} // namespace

ThreadBudget& ThreadBudget::shared() {
    // Runs once, even with concurrent first calls, because a function-local static is initialised
    // only once.
    static ThreadBudget* budget = [] {
        g_budget = new ThreadBudget;
        std::atexit(shutdownAtExit);
        return g_budget;
    }();
    return *budget;
}

ThreadBudget::ThreadBudget() : m_cores(coresFromEnvironment()) {
    for (int i = 0; i < kLanes; ++i) {
        auto* pool = new QThreadPool;
        pool->setObjectName(QStringLiteral("lane%1").arg(i));
        pool->setMaxThreadCount(threads(Lane(i)));
        if (Lane(i) == Lane::Idle)
            pool->setThreadPriority(QThread::IdlePriority);
        m_pools[size_t(i)] = pool;
    }
}

ThreadBudget::~ThreadBudget() {
    shutdown(1000);
}

int ThreadBudget::threads(Lane lane) const {
    switch (lane) {
    case Lane::Display:
    case Lane::Convert:
    case Lane::Idle:
    case Lane::Check:
        return m_cores;
    case Lane::Service:
        return std::max(4, m_cores); // they wait on sockets, not on the cores
    }
    return 1;
}

QThreadPool& ThreadBudget::pool(Lane lane) {
    return *m_pools[size_t(lane)];
}

void ThreadBudget::shutdown(int ms) {
    // One deadline covers all lanes: if the first lane takes 800 of 1000 ms, the rest share the
    // last 200.
    const QDeadlineTimer deadline(ms);
    for (QThreadPool*& pool : m_pools) {
        if (!pool)
            continue;
        pool->clear();
        if (pool->waitForDone(int(std::max<qint64>(0, deadline.remainingTime())))) {
            delete pool;
            pool = nullptr;
        } else {
            qCWarning(lcThreads) << "left" << pool->objectName()
                                 << "with work that does not return";
        }
    }
}

} // namespace Imaging
