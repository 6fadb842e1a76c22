#include "drawsetup/core/launcher.h"

#include "drawsetup/core/setuplog.h"
#include "installpaths/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace Launcher {

namespace {

// The programs started here, while they may be the settings program's own
// children. startDetached starts them through a second process that ends
// at once, so they are adopted by the nearest subreaper, usually the
// session's; but where the settings program is one itself (the first process
// of a container, a kiosk shell) they become its children and, once ended,
// stay <defunct> unless waited for. So do the helpers that others start
// detached for it (xdg-open for the guide, a browser's helpers). A timer
// waits for those.
QSet<qint64> g_started;
QSet<qint64> g_zombiesSeen; // adopted children found ended at the last look
QPointer<QTimer> g_reapTimer;

// Whether processes orphaned below this one become its children.
bool adoptsOrphans() {
#ifdef Q_OS_LINUX
    int subreaper = 0;
    return getpid() == 1 || (prctl(PR_GET_CHILD_SUBREAPER, &subreaper, 0, 0, 0) == 0 && subreaper);
#else
    return false;
#endif
}

// This process's children that have ended and not been waited for.
QSet<qint64> zombieChildren() {
    QSet<qint64> found;
#ifdef Q_OS_LINUX
    const QByteArray me = QByteArray::number(qint64(getpid()));
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold anything, so from its ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[0] == "Z" && rest[1] == me)
            found.insert(pid);
    }
#endif
    return found;
}

} // namespace

void WatchChildren() {
#ifdef Q_OS_UNIX
    if (!g_reapTimer && QCoreApplication::instance()) {
        g_reapTimer = new QTimer(QCoreApplication::instance());
        g_reapTimer->setInterval(kReapIntervalMs);
        QObject::connect(g_reapTimer, &QTimer::timeout, &ReapEndedPrograms);
    }
    if (g_reapTimer && (!g_started.isEmpty() || adoptsOrphans()))
        g_reapTimer->start();
#endif
}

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
    const bool adopting = adoptsOrphans();
    if (adopting) {
        // A child that some code of ours started waits only a moment for its
        // waiter; one still there at the next look has none.
        const QSet<qint64> zombies = zombieChildren();
        for (const qint64 pid : zombies)
            if (g_zombiesSeen.contains(pid) && waitpid(pid_t(pid), nullptr, WNOHANG) > 0)
                qCInfo(lcSetup) << "adopted process" << pid << "ended";
        g_zombiesSeen = zombies;
    }
    if (g_started.isEmpty() && !adopting && g_reapTimer)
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
        g_started.insert(pid);
        WatchChildren();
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
