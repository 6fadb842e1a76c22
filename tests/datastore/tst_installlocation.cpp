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
#include "installpaths/userguide.h"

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
    // Root passes every permission check, so the effective user is switched to nobody for the
    // check and back after it. Failing either switch stops the run, since later tests would
    // otherwise run as the wrong user.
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

// A file's or folder's mode as chmod writes it (Qt adds the bits of the user
// running the test).
int modeOf(const QString& path) {
    const QFile::Permissions p = QFileInfo(path).permissions();
    int mode = 0;
    const std::pair<QFile::Permission, int> bits[] = {
        {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
        {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
        {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01}};
    // Each set permission adds its octal bit: owner read, write and execute alone give
    // 0400|0200|0100 = 0700.
    for (const auto& [flag, value] : bits)
        if (p & flag)
            mode |= value;
    return mode;
}

// kReadOnly is 0555: everyone reads and passes through, no one writes. kWritable adds every write
// bit, giving 0777.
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
        // Declared first, so the paths below can be built from it in the constructor.
        QTemporaryDir tmp;
        QString programs, shipped, perUser;

        explicit Layout(bool portableDatabase = true) {
            // Everyone may pass through, as through /usr.
            QFile::setPermissions(tmp.path(), kWritable);
            programs = tmp.filePath(QStringLiteral("programs 程序"));
            shipped = Paths::databaseFile(tmp.filePath(QStringLiteral("share")));
            perUser = tmp.filePath(QStringLiteral("home/用户/.local/share/Vanteo"));
            QDir().mkpath(programs);
            // The shipped database always exists; the programs' folder gets its own only for a
            // portable layout.
            Schema::createDatabase(shipped, DbSettings::defaultKey());
            if (portableDatabase)
                Schema::createDatabase(Paths::databaseFile(programs), DbSettings::defaultKey());
        }
        // Restores write permission before the QTemporaryDir member is destroyed, so its cleanup
        // can empty a programs folder left read-only.
        ~Layout() { QFile::setPermissions(programs, kWritable); } // so it can be removed

        // An empty name means no named folder. The check passed in is the one above, so a run as
        // root judges folders as another user would.
        InstallLocation location(const QString& named = QString()) const {
            return InstallLocation(
                {Paths::withTrailingSeparator(programs), shipped, perUser, named},
                canCreateFilesAsUser);
        }
    };

private slots:
    void portableFolderIsTheInstallation() {
        Layout l;
        // Writable, with its own database: prepare returns the folder unchanged and makes no
        // per-user folder.
        QVERIFY(QFile::setPermissions(l.programs, kWritable));
        const InstallLocation location = l.location();
        QCOMPARE(location.kind(), InstallLocation::Kind::Portable);
        QCOMPARE(location.prepare(), Paths::withTrailingSeparator(l.programs));
        QVERIFY(!QFileInfo::exists(l.perUser));
    }

    void readOnlyProgramsFolderGivesTheUsersOwnFolder() {
        Layout l;
        // Read-only for everyone, so the programs folder cannot take files and the per-user folder
        // is chosen.
        QVERIFY(QFile::setPermissions(l.programs, kReadOnly));
        const QByteArray shippedBefore = hashOf(l.shipped);
        const InstallLocation location = l.location();
        QCOMPARE(location.kind(), InstallLocation::Kind::PerUser);
        const QString dir = location.prepare();
        QCOMPARE(dir, Paths::withTrailingSeparator(l.perUser));

        // Made from the shipped database, and a working installation of its own.
        QCOMPARE(hashOf(Paths::databaseFile(dir)), shippedBefore);
        // The owner can write the copy, so the user's changes can be stored in it.
        QVERIFY(QFileInfo(Paths::databaseFile(dir)).permissions() & QFile::WriteOwner);
        for (const char* name : Paths::kWorkFolders)
            QVERIFY2(QFileInfo(dir + QLatin1String(name)).isDir(), name);
        DbSession db;
        QString why;
        QVERIFY2(OpenDrawDatabase(db, dir, &why), qPrintable(why));
        // Writing a prize changes the user's copy; the shipped file's hash must stay as it was.
        PrizeStore(db).rewrite({{QStringLiteral("一等奖"), 3, QStringLiteral("电脑")}});
        db.connection.close();
        QCOMPARE(hashOf(l.shipped), shippedBefore);

        // The next start keeps what the user stored.
        const QByteArray stored = hashOf(Paths::databaseFile(dir));
        // A second prepare returns the same folder and keeps the stored database instead of
        // copying the shipped one again.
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
        // prepare copies the shipped database into the per-user folder, and nothing is written
        // beside the programs.
        QVERIFY(QFileInfo::exists(Paths::databaseFile(location.prepare())));
        QVERIFY(!QFileInfo::exists(Paths::databaseFile(l.programs)));
    }

    void missingShippedDatabaseIsNamedWhenOpening() {
        Layout l(false);
        QVERIFY(QFile::remove(l.shipped));
        // prepare still returns a folder without the shipped database; the failure shows only at
        // opening, and why names the expected file in native separators.
        const QString dir = l.location().prepare();
        DbSession db;
        QString why;
        QVERIFY(!OpenDrawDatabase(db, dir, &why));
        QVERIFY2(why.contains(QDir::toNativeSeparators(Paths::databaseFile(dir))), qPrintable(why));
    }

    void namedFolderWinsAndIsTakenAsItIs() {
        Layout l;
        const QString named = l.tmp.filePath(QStringLiteral("elsewhere"));
        // A named folder wins over the portable programs folder and comes back as given, without
        // being created.
        const InstallLocation location = l.location(named);
        QCOMPARE(location.kind(), InstallLocation::Kind::Named);
        QCOMPARE(location.prepare(), Paths::withTrailingSeparator(named));
        QVERIFY(!QFileInfo::exists(named));
        QVERIFY(!QFileInfo::exists(l.perUser));
    }

    void perUserFolderIsItsOwnersAlone_data() {
        QTest::addColumn<bool>("older");
        QTest::newRow("first start") << false;
        QTest::newRow("folder of an older version") << true;
    }

    // The user's folder holds photos of employees: nobody else reads it.
    // Found the way the programs find it, under XDG_DATA_HOME.
    void perUserFolderIsItsOwnersAlone() {
        QFETCH(bool, older);
        Layout l(false);
        // dataHome ends in .local/share, so the expected per-user folder is that path plus Vanteo.
        const QString dataHome = l.tmp.filePath(QStringLiteral("home/用户/.local/share"));
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        // Qt's test mode would redirect the lookup away from XDG_DATA_HOME; turning it off
        // exercises the real lookup.
        QStandardPaths::setTestModeEnabled(false);
        InstallLocation::Places places = InstallLocation::forThisProgram().places();
        // Restored right after the lookup; places already holds the path, so the rest of the test
        // no longer depends on the variable.
        qputenv("XDG_DATA_HOME", before);
        QCOMPARE(places.perUserDir, QDir(dataHome).filePath(QStringLiteral("Vanteo")));
        // The other places point into the layout with no named folder, and the programs folder has
        // no database, so prepare takes the per-user folder.
        places.programDir = Paths::withTrailingSeparator(l.programs);
        places.shippedDatabase = l.shipped;
        places.namedDir.clear();
        const QString dir = Paths::withTrailingSeparator(places.perUserDir);
        const QString photo = dir + QStringLiteral("photo/1.jpg");
        if (older) { // as versions before made it: open to everyone
            QVERIFY(QDir().mkpath(dir + "dat"));
            QVERIFY(QDir().mkpath(dir + "photo"));
            QVERIFY(QFile::copy(l.shipped, Paths::databaseFile(dir)));
            QFile f(photo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // Folders become 0555|0200 = 0755 and the database 0644, modes the check below
            // confirms.
            for (const QString& folder : {dir, dir + "dat", dir + "photo"})
                QVERIFY(QFile::setPermissions(folder, kReadOnly | QFile::WriteOwner));
            QVERIFY(QFile::setPermissions(Paths::databaseFile(dir),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther));
            QCOMPARE(modeOf(dir), 0755);
        }
        // In the older case prepare reuses the existing folder, otherwise it creates it; in both
        // it sets the modes checked next.
        QCOMPARE(InstallLocation(places, canCreateFilesAsUser).prepare(), dir);

        // Owner only: 0700 for each folder, 0600 for the database.
        QCOMPARE(modeOf(dir), 0700);
        QCOMPARE(modeOf(dir + "dat"), 0700);
        for (const char* name : Paths::kWorkFolders)
            QCOMPARE(modeOf(dir + QLatin1String(name)), 0700);
        QCOMPARE(modeOf(Paths::databaseFile(dir)), 0600);
        QVERIFY(!canCreateFilesAsUser(dir)); // another user gets nowhere
        if (older)
            QVERIFY(QFileInfo::exists(photo)); // tightened, nothing removed
        DbSession db;
        QString why;
        QVERIFY2(OpenDrawDatabase(db, dir, &why), qPrintable(why));
        PrizeStore(db).rewrite({{QStringLiteral("一等奖"), 3, QStringLiteral("电脑")}});
        db.connection.close();
        QCOMPARE(modeOf(Paths::databaseFile(dir)), 0600); // writes keep the mode
    }

    void guideIsFoundBesideTheProgramsOrInstalled_data() {
        QTest::addColumn<QString>("guide"); // under the temporary root; empty: none
        QTest::newRow("portable folder") << "usr/lib/vanteo/doc/guide.html";
        QTest::newRow("installed") << "usr/share/doc/vanteo/guide.html";
        QTest::newRow("nowhere") << QString();
    }

    // The help button's guide, for programs installed in <root>/usr/lib/vanteo.
    void guideIsFoundBesideTheProgramsOrInstalled() {
        QFETCH(QString, guide);
        QTemporaryDir root;
        const QString programs = root.filePath("usr/lib/vanteo");
        QVERIFY(QDir().mkpath(programs));
        // First the doc folder beside the programs, then share/doc/vanteo two levels above them,
        // both under the temporary root.
        const QStringList where = UserGuide::candidates(programs);
        QCOMPARE(where.value(0), root.filePath("usr/lib/vanteo/doc/guide.html"));
        QCOMPARE(where.value(1), root.filePath("usr/share/doc/vanteo/guide.html"));
        if (guide.isEmpty()) {
            // The nowhere case asserts only when the machine has no guide at the system location,
            // which find may also consult.
            if (!QFileInfo::exists("/usr/share/doc/vanteo/guide.html"))
                QCOMPARE(UserGuide::find(programs), QString());
            return;
        }
        QVERIFY(QDir().mkpath(QFileInfo(root.filePath(guide)).path()));
        QFile f(root.filePath(guide));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The file only has to exist; an empty one is found.
        QCOMPARE(UserGuide::find(programs), root.filePath(guide));
    }

    void theRunningProgramsPlaces() {
        // Test mode on, so the per-user folder lies in Qt's test location and the check below
        // compares against writableLocation in the same mode.
        QStandardPaths::setTestModeEnabled(true);
        // The home variable gives the named folder as written; with it unset there is none.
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
