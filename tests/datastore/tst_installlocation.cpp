// Which folder the programs work in: VANTEO_HOME, a portable folder, or the
// user's own folder made from the shipped database when the programs' folder
// takes no files (installed system-wide).
#include "datastore/dbsession.h"
#include "datastore/dbsettings.h"
#include "datastore/prizestore.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "installpaths/installlocation.h"
#include "installpaths/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The real check, as the user who runs the programs. Root writes through
// permission bits, so a test run as root makes the check as "nobody".
bool canCreateFilesAsUser(const QString& folder) {
#ifdef Q_OS_UNIX
    if (geteuid() == 0) {
        const uid_t nobody = 65534;
        if (seteuid(nobody) != 0)
            qFatal("cannot act as nobody");
        const bool can = InstallLocation::CanCreateFiles(folder);
        if (seteuid(0) != 0)
            qFatal("cannot become root again");
        return can;
    }
#endif
    return InstallLocation::CanCreateFiles(folder);
}

QByteArray hashOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kWritable =
    kReadOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

} // namespace

class TestInstallLocation : public QObject {
    Q_OBJECT

    // A programs' folder (with or without a database of its own), a shipped
    // database beside it and a user's data folder, all in one temporary folder.
    struct Layout {
        QTemporaryDir tmp;
        QString programs, shipped, perUser;

        explicit Layout(bool portableDatabase = true) {
            // Everyone may pass through, as through /usr.
            QFile::setPermissions(tmp.path(), kWritable);
            programs = tmp.filePath(QStringLiteral("programs 程序"));
            shipped = Paths::databaseFile(tmp.filePath(QStringLiteral("share")));
            perUser = tmp.filePath(QStringLiteral("home/用户/.local/share/Vanteo"));
            QDir().mkpath(programs);
            Schema::createDatabase(shipped, DbSettings::defaultKey());
            if (portableDatabase)
                Schema::createDatabase(Paths::databaseFile(programs), DbSettings::defaultKey());
        }
        ~Layout() { QFile::setPermissions(programs, kWritable); } // so it can be removed

        InstallLocation location(const QString& named = QString()) const {
            return InstallLocation(
                {Paths::withTrailingSeparator(programs), shipped, perUser, named},
                canCreateFilesAsUser);
        }
    };

private slots:
    void portableFolderIsTheInstallation() {
        Layout l;
        QVERIFY(QFile::setPermissions(l.programs, kWritable));
        const InstallLocation location = l.location();
        QCOMPARE(location.kind(), InstallLocation::Kind::Portable);
        QCOMPARE(location.prepare(), Paths::withTrailingSeparator(l.programs));
        QVERIFY(!QFileInfo::exists(l.perUser));
    }

    void readOnlyProgramsFolderGivesTheUsersOwnFolder() {
        Layout l;
        QVERIFY(QFile::setPermissions(l.programs, kReadOnly));
        const QByteArray shippedBefore = hashOf(l.shipped);
        const InstallLocation location = l.location();
        QCOMPARE(location.kind(), InstallLocation::Kind::PerUser);
        const QString dir = location.prepare();
        QCOMPARE(dir, Paths::withTrailingSeparator(l.perUser));

        // Made from the shipped database, and a working installation of its own.
        QCOMPARE(hashOf(Paths::databaseFile(dir)), shippedBefore);
        QVERIFY(QFileInfo(Paths::databaseFile(dir)).permissions() & QFile::WriteOwner);
        for (const char* name : Paths::kWorkFolders)
            QVERIFY2(QFileInfo(dir + QLatin1String(name)).isDir(), name);
        DbSession db;
        QString why;
        QVERIFY2(OpenDrawDatabase(db, dir, &why), qPrintable(why));
        PrizeStore(db).rewrite({{QStringLiteral("一等奖"), 3, QStringLiteral("电脑")}});
        db.connection.close();
        QCOMPARE(hashOf(l.shipped), shippedBefore);

        // The next start keeps what the user stored.
        const QByteArray stored = hashOf(Paths::databaseFile(dir));
        QCOMPARE(l.location().prepare(), dir);
        QCOMPARE(hashOf(Paths::databaseFile(dir)), stored);
        QVERIFY(OpenDrawDatabase(db, dir));
        QCOMPARE(PrizeStore(db).definitions().size(), 1);
    }

    void installedProgramsFolderGivesTheUsersOwnFolder() {
        // Programs without a database beside them are an installation, even
        // for a user (root) who could write there.
        Layout l(false);
        QVERIFY(QFile::setPermissions(l.programs, kWritable));
        const InstallLocation location = l.location();
        QCOMPARE(location.kind(), InstallLocation::Kind::PerUser);
        QVERIFY(QFileInfo::exists(Paths::databaseFile(location.prepare())));
        QVERIFY(!QFileInfo::exists(Paths::databaseFile(l.programs)));
    }

    void missingShippedDatabaseIsNamedWhenOpening() {
        Layout l(false);
        QVERIFY(QFile::remove(l.shipped));
        const QString dir = l.location().prepare();
        DbSession db;
        QString why;
        QVERIFY(!OpenDrawDatabase(db, dir, &why));
        QVERIFY2(why.contains(QDir::toNativeSeparators(Paths::databaseFile(dir))), qPrintable(why));
    }

    void namedFolderWinsAndIsTakenAsItIs() {
        Layout l;
        const QString named = l.tmp.filePath(QStringLiteral("elsewhere"));
        const InstallLocation location = l.location(named);
        QCOMPARE(location.kind(), InstallLocation::Kind::Named);
        QCOMPARE(location.prepare(), Paths::withTrailingSeparator(named));
        QVERIFY(!QFileInfo::exists(named));
        QVERIFY(!QFileInfo::exists(l.perUser));
    }

    void theRunningProgramsPlaces() {
        QStandardPaths::setTestModeEnabled(true);
        qputenv(InstallLocation::kHomeVariable, "/srv/draw");
        InstallLocation::Places p = InstallLocation::forThisProgram().places();
        QCOMPARE(p.namedDir, QStringLiteral("/srv/draw"));
        qunsetenv(InstallLocation::kHomeVariable);
        p = InstallLocation::forThisProgram().places();
        QVERIFY(p.namedDir.isEmpty());
        QCOMPARE(p.programDir,
                 Paths::withTrailingSeparator(QCoreApplication::applicationDirPath()));
        QCOMPARE(p.perUserDir,
                 QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                     .filePath(QStringLiteral("Vanteo")));
        QVERIFY(
            p.shippedDatabase.endsWith(QDir::toNativeSeparators(QStringLiteral("/dat/dzxcb.mdb"))));
    }
};

QTEST_GUILESS_MAIN(TestInstallLocation)
#include "tst_installlocation.moc"
