#include "installpaths/installlocation.h"

#include "installpaths/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>

Q_LOGGING_CATEGORY(lcInstall, "vanteo.install", QtWarningMsg)

#ifndef VANTEO_SHIPPED_DATA_RELATIVE
#define VANTEO_SHIPPED_DATA_RELATIVE "/."
#endif

InstallLocation::InstallLocation(Places places, WritableCheck canWrite)
    : m_places(std::move(places)), m_canWrite(std::move(canWrite)) {
}

InstallLocation InstallLocation::forThisProgram() {
    const QString programDir = Paths::programDir();
    // The build sets where an installation keeps its read-only data relative
    // to the programs (share/vanteo beside lib/vanteo; the same folder on Windows).
    const QString shipped = Paths::databaseFile(
        QDir::cleanPath(programDir + QStringLiteral(VANTEO_SHIPPED_DATA_RELATIVE)));
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return InstallLocation(
        {programDir, shipped,
         userData.isEmpty() ? QString() : QDir(userData).filePath(QLatin1String(kSuiteFolder)),
         qEnvironmentVariable(kHomeVariable)});
}

InstallLocation::Kind InstallLocation::kind() const {
    if (!m_places.namedDir.isEmpty())
        return Kind::Named;
    if (m_places.perUserDir.isEmpty())
        return Kind::Portable; // nowhere else to go
    if (QFileInfo(Paths::databaseFile(m_places.programDir)).isFile() &&
        m_canWrite(m_places.programDir))
        return Kind::Portable;
    return Kind::PerUser;
}

QString InstallLocation::prepare() const {
    switch (kind()) {
    case Kind::Named:
        return Paths::withTrailingSeparator(QDir(m_places.namedDir).absolutePath());
    case Kind::Portable:
        return Paths::withTrailingSeparator(m_places.programDir);
    case Kind::PerUser:
        break;
    }
    const QString dir = Paths::withTrailingSeparator(m_places.perUserDir);
    const QString database = Paths::databaseFile(dir);
    if (!QFileInfo::exists(database) && copyShippedDatabase(database))
        qCInfo(lcInstall) << "made" << dir << "from" << m_places.shippedDatabase;
    for (const char* name : Paths::kWorkFolders)
        QDir().mkpath(dir + QLatin1String(name));
    KeepPrivate(dir);
    return dir;
}

void InstallLocation::KeepPrivate(const QString& dir) {
    const QFile::Permissions folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner;
    const QString base = Paths::withTrailingSeparator(dir);
    QStringList folders = {base, base + QStringLiteral("dat")};
    for (const char* name : Paths::kWorkFolders)
        folders << base + QLatin1String(name);
    for (const QString& f : std::as_const(folders))
        if (QFileInfo(f).isDir() && !QFile::setPermissions(f, folder))
            qCWarning(lcInstall) << "cannot make" << f << "private";
    const QString database = Paths::databaseFile(base);
    for (const QString& f :
         {database, database + QStringLiteral("-wal"), database + QStringLiteral("-journal"),
          database + QStringLiteral("-shm")})
        if (QFileInfo(f).isFile() && !QFile::setPermissions(f, file))
            qCWarning(lcInstall) << "cannot make" << f << "private";
}

bool InstallLocation::copyShippedDatabase(const QString& target) const {
    if (!QFileInfo(m_places.shippedDatabase).isFile()) {
        qCWarning(lcInstall) << "no shipped database at" << m_places.shippedDatabase;
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    // The suite's folder is made private before anything goes in it.
    const QString suite = QFileInfo(folder).absolutePath();
    if (!QFileInfo::exists(suite) && QDir().mkpath(suite))
        QFile::setPermissions(suite, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!QDir().mkpath(folder)) {
        qCWarning(lcInstall) << "cannot make" << folder;
        return false;
    }
    // Copied under a name of its own and renamed, so a second program
    // starting at the same moment never opens half a file.
    const QString part = target + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
    QFile::remove(part);
    const bool copied = QFile::copy(m_places.shippedDatabase, part);
    // The shipped file is read-only; the user's copy is the user's alone to
    // read and write (it holds the roster).
    if (!copied || !QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner) ||
        !QFile::rename(part, target)) {
        QFile::remove(part);
        if (QFileInfo::exists(target))
            return true; // the other program was first
        qCWarning(lcInstall) << "cannot copy" << m_places.shippedDatabase << "to" << target;
        return false;
    }
    return true;
}

bool InstallLocation::CanCreateFiles(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vanteo-probe-XXXXXX")));
    return probe.open(); // removed again when the probe goes
}
