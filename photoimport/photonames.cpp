#include "photoimport/photonames.h"

#include "installpaths/paths.h"

namespace PhotoNames {

QString FileName(const QString& path) {
    return Paths::fileNamePart(path);
}

QString NameFromFile(const QString& path) {
    const QString name = FileName(path);
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool IsImportable(const QString& path) {
    const QString name = FileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && kImportExtensions.contains(name.mid(dot).toLower());
}

QString ImportedFileName(const QString& path, bool converted) {
    return converted ? NameFromFile(path) + QStringLiteral(".jpg") : FileName(path);
}

QString NumberedFileName(const QString& fileName, int attempt) {
    if (attempt <= 1)
        return fileName;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral("_%1").arg(attempt);
    return dot < 0 ? fileName + suffix : fileName.left(dot) + suffix + fileName.mid(dot);
}

QString CapturedFileName(qint64 tpid, int attempt) {
    return attempt <= 1 ? QStringLiteral("%1.jpg").arg(tpid)
                        : QStringLiteral("%1_%2.jpg").arg(tpid).arg(attempt);
}

} // namespace PhotoNames
