#include "drawsetup/core/launcher.h"

#include "drawsetup/core/setuplog.h"
#include "installpaths/paths.h"

#include <QFileInfo>
#include <QProcess>

namespace Launcher {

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
