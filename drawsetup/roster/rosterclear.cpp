#include "drawsetup/roster/rosterclear.h"

#include "datastore/paths.h"
#include "datastore/rosterstore.h"
#include "drawsetup/roster/rosterlog.h"

#include <QDir>

namespace RosterClear {

QString ClearAll(Tdbhouse& db, const QString& installDir) {
    RosterStore(db).clear();
    const QString folder = Paths::workFolder(installDir, QStringLiteral("photo"));
    QDir dir(folder);
    QString problem;
    if (dir.exists() && !dir.removeRecursively())
        problem = QStringLiteral("无法清空目录“%1”").arg(folder);
    if (!QDir().mkpath(folder) && problem.isEmpty())
        problem = QStringLiteral("无法创建目录“%1”").arg(folder);
    if (!problem.isEmpty())
        qCWarning(lcRoster) << problem;
    return problem;
}

} // namespace RosterClear
