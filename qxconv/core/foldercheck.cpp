#include "qxconv/core/foldercheck.h"

#include <QDir>
#include <QFileInfo>

namespace Qxconv {
namespace {

QString canonicalFolder(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

bool isSameFolder(const QString& a, const QString& b) {
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    return canonicalFolder(a) == canonicalFolder(b);
}

} // namespace Qxconv
