#include "qxconv/core/programfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Qxconv {

QString siblingFile(const QString& programPath, const QString& extension) {
    const QFileInfo info(programPath);
    const QString suffix = info.suffix();
    QString path = info.absoluteFilePath();
    if (!suffix.isEmpty())
        path.chop(suffix.size() + 1);
    return path + extension;
}

QString profileFile() {
    return siblingFile(QCoreApplication::applicationFilePath(), QStringLiteral(".ini"));
}

QString logFile() {
    return siblingFile(QCoreApplication::applicationFilePath(), QStringLiteral(".log"));
}

} // namespace Qxconv
