#include "drawsetup/core/launcher.h"

#include "drawsetup/core/setuplog.h"
#include "installpaths/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#endif

namespace Launcher {

namespace {

// The programs started here, while they may be the settings program's own
// children. startDetached starts them through a second process that ends
// at once, so they are adopted by the nearest subreaper, usually the
// session's; but where the settings program is one itself (the first process
// of a container, a kiosk shell) they become its children and, once ended,
// stay <defunct> unless waited for. A timer waits for those.
QSet<qint64> g_started;
QPointer<QTimer> g_reapTimer;

void watch(qint64 pid) {
#ifdef Q_OS_UNIX
    g_started.insert(pid);
    if (!g_reapTimer && QCoreApplication::instance()) {
        g_reapTimer = new QTimer(QCoreApplication::instance());
        g_reapTimer->setInterval(kReapIntervalMs);
        QObject::connect(g_reapTimer, &QTimer::timeout, &ReapEndedPrograms);
    }
    if (g_reapTimer)
        g_reapTimer->start();
#else
    Q_UNUSED(pid);
#endif
}

} // namespace

void ReapEndedPrograms() {
#ifdef Q_OS_UNIX
    for (auto it = g_started.begin(); it != g_started.end();) {
        const pid_t done = waitpid(pid_t(*it), nullptr, WNOHANG);
        if (done == 0) {
            ++it; // our child, still running
            continue;
        }
        if (done > 0)
            qCInfo(lcSetup) << "process" << *it << "ended";
        it = g_started.erase(it); // waited for, or another process's child
    }
    if (g_started.isEmpty() && g_reapTimer)
        g_reapTimer->stop();
#endif
}

QString programPath(const QString& folder, const QString& program) {
#ifdef Q_OS_WIN
    return Paths::withTrailingSeparator(folder) + program + QStringLiteral(".exe");
#else
    return Paths::withTrailingSeparator(folder) + program;
#endif
}

bool LaunchProgram(const QString& folder, const QString& program, QString* why) {
    const QString path = programPath(folder, program);
    qint64 pid = 0;
    if (QProcess::startDetached(path, {}, QString(), &pid)) {
        qCInfo(lcSetup) << "started" << path << "as process" << pid;
        watch(pid);
        return true;
    }
    const QString reason = QFileInfo::exists(path)
                               ? QStringLiteral("%1 could not be started").arg(path)
                               : QStringLiteral("%1 does not exist").arg(path);
    qCInfo(lcSetup) << reason;
    if (why)
        *why = reason;
    return false;
}

} // namespace Launcher
