#include "drawsetup/look/workfolderfiles.h"

#include "drawsetup/look/looklog.h"
#include "installpaths/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WorkFolderFiles {

namespace {

bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// "name (n).ext" for a file name "name.ext".
QString numberedName(const QString& fileName, int n) {
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
}

Placed copyTo(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.copy(target)) {
        return {QString(), false,
                QStringLiteral("无法把“%1”复制到“%2”：%3")
                    .arg(QDir::toNativeSeparators(source), target, in.errorString())};
    }
    qCDebug(lcLook) << "copied" << source << "to" << target;
    return {target, true, QString()};
}

} // namespace

QString targetIn(const QString& folder, const QString& source) {
    return Paths::withTrailingSeparator(folder) + Paths::fileNamePart(source);
}

QString readError(const QString& source) {
    const QString shown = QDir::toNativeSeparators(source);
    const QFileInfo info(source);
    if (!info.exists())
        return QStringLiteral("文件“%1”不存在。").arg(shown);
    if (!info.isFile())
        return QStringLiteral("“%1”不是文件。").arg(shown);
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取文件“%1”：%2").arg(shown, f.errorString());
    return QString();
}

Removal removeOwned(const QString& folder, const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {Removal::Kind::Missing, QString()};
    if (!info.isFile() || !Paths::isInside(folder, path)) {
        qCInfo(lcLook) << "kept" << path << "outside" << folder;
        return {Removal::Kind::Kept, QString()};
    }
    QFile f(path);
    if (!f.remove()) {
        return {Removal::Kind::Failed, QStringLiteral("无法删除文件“%1”：%2")
                                           .arg(QDir::toNativeSeparators(path), f.errorString())};
    }
    qCDebug(lcLook) << "deleted" << path;
    return {Removal::Kind::Removed, QString()};
}

Placed place(const QString& source, const QString& folder, Clash clash) {
    const QString error = readError(source);
    if (!error.isEmpty())
        return {QString(), false, error};
    const QString target = targetIn(folder, source);
    if (sameFile(source, target))
        return {target, false, QString()};
    if (!QFileInfo::exists(target))
        return copyTo(source, target);
    if (Paths::sameContent(source, target))
        return {target, false, QString()};
    if (clash == Clash::Refuse) {
        return {QString(), false,
                QStringLiteral("“%1”里已有另一个名为“%2”的文件，“%3”没有放进去。")
                    .arg(QDir::toNativeSeparators(folder), Paths::fileNamePart(source),
                         QDir::toNativeSeparators(source))};
    }
    const QString name = Paths::fileNamePart(source);
    for (int n = 2;; ++n) {
        const QString candidate = Paths::withTrailingSeparator(folder) + numberedName(name, n);
        if (!QFileInfo::exists(candidate))
            return copyTo(source, candidate);
        if (Paths::sameContent(source, candidate))
            return {candidate, false, QString()};
    }
}

} // namespace WorkFolderFiles
