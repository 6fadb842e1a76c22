#include "qxconv/core/programfiles.h"

#include "installpaths/paths.h"

#include <QCoreApplication>
#include <QDir>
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

namespace {

// The program's name in the folder that takes its files.
QString programInFilesFolder() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QDir(Paths::programFilesDir()).filePath(name);
}

} // namespace

QString profileFile() {
    return siblingFile(programInFilesFolder(), QStringLiteral(".ini"));
}

QString logFile() {
    return siblingFile(programInFilesFolder(), QStringLiteral(".log"));
}

} // namespace Qxconv
