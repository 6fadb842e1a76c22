/*
 * Builds the paths of an installation from string rules and answers two questions about files.
 * installDir and programFilesDir decide once per process through function-local statics, so later
 * changes to the environment or the folders do not change their answer. The first call to
 * installDir also runs InstallLocation::prepare, which may create and fill a per-user folder.
 * isInside and sameContent touch the file system; the other helpers only join strings.
 */
#include "installpaths/paths.h"

#include "installpaths/installlocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Paths {

QString installDir() {
    // The static is initialised once, and C++ makes that initialisation thread-safe, so prepare
    // runs only on the first call.
    static const QString dir = InstallLocation::forThisProgram().prepare();
    return dir;
}

QString programDir() {
    return withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString programFilesDir() {
    // Probes programDir by really creating a file in it; when that fails it falls back to
    // installDir, which may prepare the installation folder on the way.
    static const QString dir =
        InstallLocation::CanCreateFiles(programDir()) ? programDir() : installDir();
    return dir;
}

QString withTrailingSeparator(const QString& dir) {
    QString d = QDir::toNativeSeparators(dir);
    if (!d.endsWith(QDir::separator()))
        d += QDir::separator();
    return d;
}

QString databaseFile(const QString& installDir) {
    return workFile(installDir, QStringLiteral("dat"), QStringLiteral("dzxcb.mdb"));
}

QString workFolder(const QString& installDir, const QString& folder) {
    return withTrailingSeparator(installDir) + folder + QDir::separator();
}

QString workFile(const QString& installDir, const QString& folder, const QString& fileName) {
    return workFolder(installDir, folder) + fileName;
}

QString fileNamePart(const QString& storedPath) {
    // Takes whichever separator comes last, e.g. "a/b\\c.jpg" gives "c.jpg". With neither, both
    // give -1 and mid(0) returns the whole string.
    const int cut = std::max(storedPath.lastIndexOf(QLatin1Char('/')),
                             storedPath.lastIndexOf(QLatin1Char('\\')));
    return storedPath.mid(cut + 1);
}

bool isInside(const QString& folder, const QString& path) {
    // canonicalFilePath resolves links and is empty for a path that does not exist, so a missing
    // folder or file answers false.
    const QString dir = QFileInfo(folder).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (dir.isEmpty() || file.isEmpty())
        return false;
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive; // file names ignore case there
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    // The appended slash keeps "/x/photo2/a.jpg" from matching the folder "/x/photo"; the size
    // check refuses the folder itself.
    const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    return file.size() > prefix.size() && file.startsWith(prefix, kCase);
}

bool sameContent(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    // Files of different sizes answer false without being read.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    // Equal-sized files are compared in 1 MiB chunks, so memory stays bounded for large files.
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        if (fa.read(kChunk) != fb.read(kChunk))
            return false;
    }
    return fb.atEnd();
}

} // namespace Paths
