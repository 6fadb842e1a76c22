#include "installpaths/userguide.h"

#include "installpaths/paths.h"

#include <QDir>
#include <QFileInfo>

#ifndef VANTEO_DOC_RELATIVE
#define VANTEO_DOC_RELATIVE "/doc"
#endif

namespace UserGuide {

QStringList candidates(const QString& programDir) {
    const QString programs = Paths::withTrailingSeparator(programDir);
    QStringList list = {
        QDir::cleanPath(programs + QStringLiteral("doc/") + kFileName),
        // The build sets where `cmake --install` puts the documentation
        // relative to the programs (share/doc/vanteo beside lib/vanteo).
        QDir::cleanPath(programs + QStringLiteral(VANTEO_DOC_RELATIVE "/") + kFileName)};
#if defined(Q_OS_LINUX)
    list << QStringLiteral("/usr/share/doc/vanteo/") + kFileName;
#endif
    list.removeDuplicates();
    return list;
}

QString find(const QString& programDir) {
    for (const QString& file : candidates(programDir))
        if (QFileInfo(file).isFile())
            return file;
    return QString();
}

} // namespace UserGuide
