// Start-up steps and helpers shared by both draw programs.
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/rosterstore.h"
#include "datastore/startup.h"
#include "datastore/winnerstore.h"
#include "installpaths/paths.h"
#include "player/outputvolume.h"
#include "player/timetext.h"
#include "tests/common/testinstall.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// Qt Test runs each private slot as a test; a slot ending in _data fills rows that the slot of the
// same name then runs once each, reading the columns with QFETCH.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void workFoldersAreCreated();
    void rebasePointsPathsIntoThisInstallation_data();
    void rebasePointsPathsIntoThisInstallation();
    void rebaseRunsOnlyOnTheFirstStart();
    void rebaseWithoutConnectionThrows();
    void framesToTimeText_data();
    void framesToTimeText();
    void waveVolume_data();
    void waveVolume();
    void resetClearsEveryResultAtOnce();
    void readOnlyDatabaseIsSaidAtOnce();
};

void TestStartup::workFoldersAreCreated() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Removing the folders first makes the check below prove that EnsureWorkFolders creates them.
    for (const char* name : Paths::kWorkFolders)
        QDir(inst.dir() + name).removeRecursively();
    EnsureWorkFolders(inst.dir());
    for (const char* name : Paths::kWorkFolders)
        QVERIFY2(QFileInfo(inst.dir() + name).isDir(), name);
    // Running again over existing folders changes nothing and does not fail.
    QFile marker(inst.dir() + "photo/keep.jpg");
    // The empty file inside photo is what the second run must leave in place.
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    EnsureWorkFolders(inst.dir());
    QVERIFY(marker.exists());
}

// Each row pairs a stored path with the file name it must come down to: whatever the folder and
// whether it uses backslashes or not, only the last component is kept and re-rooted here; an empty
// path gives an empty name.
void TestStartup::rebasePointsPathsIntoThisInstallation_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("other installation") << "/old/place/photo/12.jpg"
                                        << "12.jpg";
    QTest::newRow("outside photo folder") << "/home/me/Pictures/张三.jpg"
                                          << "张三.jpg";
    QTest::newRow("windows path") << "C:\\抽奖\\photo\\李四.jpg"
                                  << "李四.jpg";
    QTest::newRow("bare name") << "5.jpg"
                               << "5.jpg";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStartup::rebasePointsPathsIntoThisInstallation() {
    QFETCH(QString, stored);
    QFETCH(QString, fileName);
    TestInstall inst;
    QVERIFY(inst.isValid());
    DbSession& db = inst.db();
    Query q = statement(db);
    q.setSql("insert into pztpb(tpid,xm,pzpath) values(1,'a',:p)");
    q.setParam("p", stored);
    q.execSql();
    q.setSql("insert into yyb(yypath,wjm,pxid) values(:p,'x',1)");
    q.setParam("p", stored);
    q.execSql();
    // These tables are updated, not inserted into, so the test relies on a fresh installation
    // already holding a row in each.
    for (const char* sql : {"update backb set backpath= :p", "update backyyb set yypath= :p",
                            "update ztb set zppath= :p"}) {
        q.setSql(sql);
        q.setParam("p", stored);
        q.execSql();
    }
    RebaseStoredPaths(db, inst.dir());
    // Returns the first column of the first row as text, on a statement of its own.
    const auto read = [&](const char* sql) {
        Query q = statement(db);
        q.setSql(sql);
        q.open();
        return q.value(0, 0).toString();
    };
    QCOMPARE(read("select pzpath from pztpb"), Paths::workFile(inst.dir(), "photo", fileName));
    QCOMPARE(read("select backpath from backb"),
             Paths::workFile(inst.dir(), "backphoto", fileName));
    QCOMPARE(read("select yypath from yyb"), Paths::workFile(inst.dir(), "bgmusic", fileName));
    QCOMPARE(read("select yypath from backyyb"), Paths::workFile(inst.dir(), "zjmusic", fileName));
    QCOMPARE(read("select zppath from ztb"), stored); // the frame picture is left as it is
    // After the rewrite the flag reads 1, which is what stops a second run.
    QCOMPARE(read("select one from qtcsb"), QStringLiteral("1"));
}

void TestStartup::rebaseRunsOnlyOnTheFirstStart() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // With the flag at 1 the call must leave the foreign path as it is.
    inst.exec("update qtcsb set one=1");
    inst.exec("insert into pztpb(tpid,pzpath) values(1,'/elsewhere/1.jpg')");
    RebaseStoredPaths(inst.db(), inst.dir());
    QCOMPARE(RosterStore(inst.db()).list().at(0).pzpath, QStringLiteral("/elsewhere/1.jpg"));
    // A negative flag counts as a fresh installation too.
    inst.exec("update qtcsb set one=-3");
    // A negative flag lets the rewrite run: 1.jpg moves into this installation's photo folder and
    // the flag goes back to 1.
    RebaseStoredPaths(inst.db(), inst.dir());
    QCOMPARE(RosterStore(inst.db()).list().at(0).pzpath,
             Paths::workFile(inst.dir(), "photo", "1.jpg"));
    QCOMPARE(inst.scalar("select one from qtcsb"), 1);
}

void TestStartup::rebaseWithoutConnectionThrows() {
    DbSession closed;
    // A default DbSession has no open connection, and the rebase must report that as a DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, RebaseStoredPaths(closed, Paths::programDir()));
}

// At 25 frames a second the last field counts frames, 0 to 24, not hundredths: 1499 = 59 × 25 +
// 24. An hour is 90000 frames, and the hour field grows past two digits; 4294967295 frames is
// 171798691 s and 20 frames, that is 47721 h 51 min 31 s.
void TestStartup::framesToTimeText_data() {
    QTest::addColumn<quint32>("frames");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "00:00:00.00";
    QTest::newRow("one frame") << 1u << "00:00:00.01";
    QTest::newRow("one second") << 25u << "00:00:01.00";
    QTest::newRow("one minute less a frame") << 1499u << "00:00:59.24";
    QTest::newRow("one hour") << 90000u << "01:00:00.00";
    QTest::newRow("hundred hours") << 100u * 90000u << "100:00:00.00";
    QTest::newRow("largest count") << 0xFFFFFFFFu << "47721:51:31.20";
}

void TestStartup::framesToTimeText() {
    QFETCH(quint32, frames);
    QFETCH(QString, text);
    QCOMPARE(FramesToTimeText(frames), text);
}

// The rows fit 5000 per level, with 13 as full at 65000; levels above 13 hold at full and levels
// below 0 give silence.
void TestStartup::waveVolume_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("channel");
    QTest::newRow("silent") << 0 << 0;
    QTest::newRow("middle") << 6 << 30000;
    QTest::newRow("full") << 13 << 65000;
    QTest::newRow("above range is held at full") << 14 << 65000;
    QTest::newRow("far above") << 1000000 << 65000;
    QTest::newRow("below range is silent") << -1 << 0;
}

void TestStartup::waveVolume() {
    QFETCH(int, level);
    QFETCH(int, channel);
    // Starting from another value makes the call under test a real change, so exactly one changed
    // signal is expected.
    SetWaveVolume(channel == 0 ? 13 : 0); // start from a different value
    QSignalSpy spy(&OutputVolume::instance(), &OutputVolume::changed);
    SetWaveVolume(level);
    QCOMPARE(int(OutputVolume::instance().left()), channel);
    QCOMPARE(int(OutputVolume::instance().right()), channel);
    QCOMPARE(spy.count(), 1);
    // linear is the channel value over 65000, so full reads 1.0.
    QCOMPARE(OutputVolume::instance().linear(), float(channel) / 65000.0f);
}

void TestStartup::resetClearsEveryResultAtOnce() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Photos added with "Y", plus a prize set to two winners and 'Y', give the reset state to undo
    // in all three tables.
    inst.addPhotos(3, "Y");
    inst.addPrize("一等奖", 2);
    inst.exec("update cjjlb set yjlrs=2, wcbz='Y'");
    inst.exec("insert into cjjlmxb(mc,xm) values('一等奖','员工1')");
    WinnerStore(inst.db()).resetResults();
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where yjlrs=0 and wcbz='N'"), 1);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='N'"), 3);
}

void TestStartup::readOnlyDatabaseIsSaidAtOnce() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    // SHA-256 of the file's bytes, or an empty array when it cannot be opened.
    const auto digest = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    };
    // Writable: nothing to say, and the check leaves the file as it was.
    const QByteArray before = digest(inst.dbFile());
    // A writable database gives no message, and the unchanged digest shows the check wrote nothing
    // into the file.
    QCOMPARE(DatabaseWriteProblem(inst.db()), QString());
    QCOMPARE(digest(inst.dbFile()), before);

    // The same database on a file system mounted read-only (as a write-
    // protected stick or share would be; root writes any read-only file).
    QTemporaryDir mounted;
    const QString dir = mounted.path();
    // Mounting a tmpfs needs privilege; if it fails or runs past ten seconds the rest is skipped.
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=8m"), QStringLiteral("tmpfs"), dir});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
        QSKIP("no file system can be mounted here");
    // The guard unmounts on every way out, failed checks included; -l detaches even while files
    // are still open.
    const auto unmount = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir});
    });
    QVERIFY(QDir().mkpath(dir + "/dat"));
    // dat/dzxcb.mdb under the mount point is the layout OpenDrawDatabase is given below through
    // dir + "/"; the copy goes in before the remount makes the file system read-only.
    QVERIFY(QFile::copy(inst.dbFile(), dir + "/dat/dzxcb.mdb"));
    QCOMPARE(QProcess::execute(QStringLiteral("mount"),
                               {QStringLiteral("-o"), QStringLiteral("remount,ro"), dir}),
             0);
    DbSession readOnly;
    QString why;
    // Opening must still succeed on the read-only file; on failure why holds the reason.
    QVERIFY2(OpenDrawDatabase(readOnly, dir + "/", &why), qPrintable(why));
    const QString said = DatabaseWriteProblem(readOnly);
    // The message names both the problem and the database file.
    QVERIFY2(said.contains(QStringLiteral("不能写入")), qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("dzxcb.mdb")));
    QCOMPARE(RosterStore(readOnly).count(), 2); // reading still works
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
