// The lottery database file: schema, opening, statements, transactions and
// two programs sharing one file.
#include "datastore/connection.h"
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/dbsettings.h"
#include "datastore/rosterstore.h"
#include "datastore/rowtablemodel.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "datastore/transaction.h"
#include "installpaths/paths.h"
#include "tests/common/testinstall.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// Hashes the whole file so a test can see whether even one byte changed; a file that cannot be
// opened gives an empty array, so two missing files compare equal.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList columnsOf(DbSession& db, const QString& table) {
    Query q = statement(db);
    // The condition "where 0" matches no rows, so only the column names come back, in table order.
    q.setSql(QStringLiteral("select * from %1 where 0").arg(table));
    q.open();
    QStringList cols = q.columns();
    q.close();
    return cols;
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void schemaHasEveryTableAndColumn_data();
    void schemaHasEveryTableAndColumn();
    void newRowsTakeTheirDefaults();
    void oneRowTablesHoldOneRow();
    void openFailsAndLeavesTheFileAlone_data();
    void openFailsAndLeavesTheFileAlone();
    void keyComesFromTheSettings();
    void statementsBindByNameAndReadEmptyAsZero();
    void textsWithQuotesAndChineseRoundTrip();
    void missingParameterIsAnError();
    void rollbackLeavesNothingBehind();
    void modelShowsTheStoreRows();
    void writerWaitsForTheOtherProgramsLock();
};

// One row per table with its columns in declared order; the comparison is exact, so an added,
// removed or reordered column fails.
void TestDatabase::schemaHasEveryTableAndColumn_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("pztpb") << "pztpb"
                           << QStringList{"iid", "tpid", "xm", "pzpath", "rq", "pdxm", "zjbz"};
    QTest::newRow("zxb") << "zxb" << QStringList{"iid", "mc", "rs", "zxnr"};
    QTest::newRow("cjjlb") << "cjjlb" << QStringList{"iid", "mc", "yjlrs", "wcbz"};
    QTest::newRow("cjjlmxb") << "cjjlmxb"
                             << QStringList{"iid", "mc", "xm", "pzpath", "zxnr", "pxid"};
    QTest::newRow("ztb") << "ztb"
                         << QStringList{"ztdx",   "ztlx",  "ztys", "btmc", "leftr", "topr",
                                        "zpleft", "zptop", "zpcd", "zpkd", "sflx",  "zppath"};
    QTest::newRow("backb") << "backb" << QStringList{"backpath"};
    QTest::newRow("qtcsb") << "qtcsb" << QStringList{"cjjg", "gdjg", "sfbfback", "sfbfzj", "one"};
    QTest::newRow("yyb") << "yyb" << QStringList{"iid", "yypath", "wjm", "pxid"};
    QTest::newRow("backyyb") << "backyyb" << QStringList{"yypath", "wjm", "pxid"};
}

void TestDatabase::schemaHasEveryTableAndColumn() {
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    TestInstall inst;
    QVERIFY(inst.isValid());
    QCOMPARE(columnsOf(inst.db(), table), columns);
}

void TestDatabase::newRowsTakeTheirDefaults() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Only tpid and xm are given, so iid and zjbz must come from the table's defaults.
    inst.exec(QStringLiteral("insert into pztpb(tpid,xm) values(1,'a')"));
    inst.exec(QStringLiteral("insert into pztpb(tpid,xm) values(2,'b')"));
    inst.addPrize(QStringLiteral("一等奖"), 3);
    DbSession& db = inst.db();
    Query q = statement(db);
    q.setSql(QStringLiteral("select * from pztpb order by iid"));
    q.open();
    QCOMPARE(q.rowCount(), 2);
    QCOMPARE(q.textField("zjbz"), QStringLiteral("N"));
    QCOMPARE(q.intField("iid"), 1);
    q.next();
    QCOMPARE(q.intField("iid"), 2);
    q.setSql(QStringLiteral("select * from cjjlb"));
    q.open();
    QCOMPARE(q.textField("wcbz"), QStringLiteral("N"));
    QCOMPARE(q.intField("yjlrs"), 0);
    // Auto-number keys are never reused, even after the last row is deleted.
    inst.exec(QStringLiteral("delete from pztpb where iid=2"));
    // Rows got iid 1 and 2; after deleting 2, this insert gets 3, which max(iid) confirms.
    inst.exec(QStringLiteral("insert into pztpb(tpid) values(2)"));
    QCOMPARE(inst.scalar(QStringLiteral("select max(iid) from pztpb")), 3);
}

void TestDatabase::oneRowTablesHoldOneRow() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // The single-row settings tables are filled when the database is created; the list tables
    // start empty.
    for (const char* t : {"ztb", "backb", "qtcsb", "backyyb"})
        QCOMPARE(inst.scalar(QStringLiteral("select count(*) from %1").arg(t)), 1);
    for (const char* t : {"pztpb", "zxb", "cjjlb", "cjjlmxb", "yyb"})
        QCOMPARE(inst.scalar(QStringLiteral("select count(*) from %1").arg(t)), 0);
    DbSession& db = inst.db();
    Query q = statement(db);
    q.setSql(QStringLiteral("select * from qtcsb"));
    q.open();
    QCOMPARE(q.intField("one"), 0); // the first start rebases the paths
    // Defaults the settings table is created with; the draw and settings screens read them on a
    // first start.
    QCOMPARE(q.intField("cjjg"), 10);
    QCOMPARE(q.intField("gdjg"), 100);
    q.setSql(QStringLiteral("select * from ztb"));
    q.open();
    QCOMPARE(q.intField("ztys"), 11); // yellow: readable on the red backdrops
    QCOMPARE(q.intField("sflx"), 1);
    QCOMPARE(q.textField("btmc"), QStringLiteral("Tavro软件公司年终大会抽奖活动"));
}

void TestDatabase::openFailsAndLeavesTheFileAlone_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("wrong key") << "wrongkey";
    QTest::newRow("not a database") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("damaged page") << "damaged";
    QTest::newRow("foreign database") << "foreign";
}

void TestDatabase::openFailsAndLeavesTheFileAlone() {
    QFETCH(QString, damage);
    TestInstall inst;
    QVERIFY(inst.isValid());
    // 300 photo rows spread the file over several pages, so a write halfway into it lands in table
    // data rather than the header.
    inst.addPhotos(300); // several pages, so damage can land in data
    // Closed first, so the file can be removed or rewritten while no connection holds it.
    inst.db().connection.close();
    const QString file = inst.dbFile();
    // Leave no WAL behind: the damage below must hit the file that is opened.
    QFile::remove(file + "-wal");
    QFile::remove(file + "-shm");
    // Every case except wrongkey opens with the default key; the foreign case's own QVERIFY shows
    // that this key opens the file.
    QString key = DbSettings::defaultKey();
    if (damage == "missing") {
        QFile::remove(file);
    } else if (damage == "wrongkey") {
        key = QStringLiteral("not-the-key");
    } else if (damage == "foreign") {
        // A readable SQLCipher file that lacks one of the draw tables.
        DbConnection raw;
        QVERIFY(raw.open(file, key));
        raw.execScript(QStringLiteral("drop table yyb"));
        raw.close();
    } else {
        QFile f(file);
        // The damaged case opens read-write so the file keeps its length and only 64 bytes change;
        // the text and empty cases truncate it.
        QVERIFY(f.open(damage == "damaged" ? QIODevice::ReadWrite
                                           : QIODevice::WriteOnly | QIODevice::Truncate));
        if (damage == "text") {
            f.write("name,prize\nzhang,1\n");
        } else if (damage == "damaged") {
            // Halfway into the file, inside pages the 300 rows filled.
            f.seek(f.size() / 2);
            f.write(QByteArray(64, '\x5a'));
        }
    }
    // Recorded after the damage, so the checks below test only that the failed open neither
    // creates, deletes nor changes the file; for the missing case both hashes are empty.
    const bool existed = QFile::exists(file);
    const QByteArray before = fileHash(file);
    DbConnection conn;
    // The file is opened directly through DbConnection, not OpenDrawDatabase, so even the foreign
    // case, whose key is right, must fail in DbConnection::open itself.
    QVERIFY(!conn.open(file, key));
    QVERIFY(!conn.isOpen());
    QVERIFY(!conn.lastError().isEmpty());
    QCOMPARE(QFile::exists(file), existed);
    QCOMPARE(fileHash(file), before);
}

void TestDatabase::keyComesFromTheSettings() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString dir = inst.dir();
    // With no settings file and no variable, the key is the built-in one.
    QCOMPARE(DbSettings::databaseKey(dir), QStringLiteral("harbenquolst"));
    {
        QSettings ini(dir + DbSettings::kSettingsFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/key"), QStringLiteral("from-file"));
    }
    QCOMPARE(DbSettings::databaseKey(dir), QStringLiteral("from-file"));
    // The environment variable outranks the settings file: with both set, from-env wins.
    qputenv(DbSettings::kKeyVariable, "from-env");
    QCOMPARE(DbSettings::databaseKey(dir), QStringLiteral("from-env"));
    // Unset, so the open below uses the key from the file, which is not the key the database was
    // created with.
    qunsetenv(DbSettings::kKeyVariable);
    // The file was made with the default key: a changed setting cannot read it.
    DbSession other;
    QVERIFY(!OpenDrawDatabase(other, dir));
}

void TestDatabase::statementsBindByNameAndReadEmptyAsZero() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    DbSession& db = inst.db();
    Query q = statement(db);
    q.setSql(QStringLiteral("select max(tpid) as expr1001 from pztpb"));
    q.open();
    // max over an empty table is NULL: intField reads it as 0 and textField as an empty string,
    // and the field name matches whatever its case.
    QCOMPARE(q.intField("expr1001"), 0);
    QCOMPARE(q.textField("EXPR1001"), QString());
    q.setSql(QStringLiteral("select sum(rs) as expr1001 from zxb "));
    q.open();
    QCOMPARE(q.intField("expr1001"), 0);
    inst.addPhotos(3);
    q.setSql(QStringLiteral("select * from pztpb where tpid= :tpid and zjbz= :zjbz"));
    q.setParam("zjbz", "N");
    q.setParam(":tpid", 2); // with or without the colon
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.textField("xm"), QStringLiteral("员工2"));
    // The QDate bound by addPhotos reads back as ISO text.
    QCOMPARE(q.textField("rq"), QStringLiteral("2026-12-01"));
    // Reading past the last row gives the empty values, not garbage.
    q.next();
    QVERIFY(q.eof());
    QCOMPARE(q.intField("tpid"), 0);
    // An unknown column throws DbError instead of reading as empty, so a misspelt name is not
    // hidden by the empty-as-zero rule.
    QVERIFY_THROWS_EXCEPTION(DbError, q.intField("nosuchcolumn"));
    Query up = statement(db);
    up.setSql(QStringLiteral("update pztpb set zjbz= :zjbz where tpid<= :tpid "));
    up.setParam("zjbz", "Y");
    up.setParam("tpid", 2);
    // execSql returns the count of rows changed: tpids 1 and 2 of the three.
    QCOMPARE(up.execSql(), 2);
}

void TestDatabase::textsWithQuotesAndChineseRoundTrip() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Quotes, a semicolon and a comment marker: pasted into the SQL text, this would break the
    // statement or drop pztpb.
    const QString nasty = QStringLiteral("O'Brien \"张三\"; drop table pztpb; --");
    inst.addPrize(nasty, 1, QStringLiteral("笔记本电脑"));
    DbSession& db = inst.db();
    Query q = statement(db);
    q.setSql(QStringLiteral("select * from zxb where mc= :mc "));
    q.setParam("mc", nasty);
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.textField("zxnr"), QStringLiteral("笔记本电脑"));
    // pztpb still exists and is empty, so nothing in the text ran as SQL.
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from pztpb")), 0);
}

void TestDatabase::missingParameterIsAnError() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    DbSession& db = inst.db();
    Query q = statement(db);
    q.setSql(QStringLiteral("select * from zxb where mc= :mc "));
    // The named parameter :mc was never set, so open throws instead of binding a null.
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    q.setSql(QStringLiteral("select * from nosuchtable"));
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    // A session that was never opened; statements on it throw when opened.
    DbSession closed;
    Query closedQuery = statement(closed);
    closedQuery.setSql(QStringLiteral("select 1"));
    QVERIFY_THROWS_EXCEPTION(DbError, closedQuery.open());
}

void TestDatabase::rollbackLeavesNothingBehind() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    // The Transaction lives inside the try block, so the exception destroys it uncommitted, and
    // the counts below show both earlier writes undone.
    try {
        Transaction tx(inst.db().connection);
        inst.exec(QStringLiteral("update pztpb set zjbz='Y' where tpid=1"));
        inst.exec(QStringLiteral("insert into cjjlmxb(mc,xm) values('p','x')"));
        inst.exec(QStringLiteral("update nosuchtable set a=1")); // fails half way
        tx.commit();
        // Reached only if the bad statement did not throw.
        QFAIL("the failing statement should have thrown");
    } catch (const DbError&) {
    }
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from pztpb where zjbz='Y'")), 0);
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from cjjlmxb")), 0);
    // And a committed one is seen by another connection (another program).
    {
        Transaction tx(inst.db().connection);
        inst.exec(QStringLiteral("update pztpb set zjbz='Y' where tpid=1"));
        tx.commit();
    }
    // A second session reads the committed update, so the commit reached the file and not just
    // this connection.
    auto other = inst.openAnother();
    QVERIFY(other);
    Query q = statement(*other);
    q.setSql(QStringLiteral("select count(*) as n from pztpb where zjbz='Y'"));
    q.open();
    QCOMPARE(q.intField("n"), 1);
}

void TestDatabase::modelShowsTheStoreRows() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    RowTableModel<RosterRow> model(
        {{"tpid", "tpid", [](const RosterRow& r) { return QVariant(r.tpid); }},
         {"xm", "xm", [](const RosterRow& r) { return QVariant(r.xm); }}});
    // By number the rows come 1, 2, 3; reversed to 3, 2, 1, row 0 holds tpid 3 and row 2 holds the
    // xm of tpid 1.
    QVector<RosterRow> rows = RosterStore(inst.db()).list(RosterStore::Order::Number);
    std::reverse(rows.begin(), rows.end());
    model.setRows(rows);
    // The caption is set by the name "XM" on the column named "xm", so the lookup ignores case;
    // column 1's header becomes the caption.
    model.setCaption("XM", QStringLiteral("姓名"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toInt(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    QCOMPARE(model.value(2, "xm").toString(), QStringLiteral("员工1"));
    // Row 3 is past the last of three rows; value gives an invalid QVariant instead of throwing.
    QCOMPARE(model.value(3, "xm"), QVariant()); // no such row
}

void TestDatabase::writerWaitsForTheOtherProgramsLock() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(1);
    auto other = inst.openAnother();
    QVERIFY(other);
    // The settings program holds the write lock for a moment...
    Transaction tx(other->connection);
    Query held = statement(*other);
    held.setSql(QStringLiteral("update pztpb set xm='held'"));
    held.execSql();
    std::atomic<bool> committed{false};
    // After 300 ms the thread commits; until then the draw screen's update has to wait.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        committed = true;
        tx.commit();
    });
    // ...and the draw screen's write waits for it instead of failing.
    DbSession& db = inst.db();
    Query up = statement(db);
    up.setSql(QStringLiteral("update pztpb set zjbz= :zjbz "));
    up.setParam("zjbz", "Y");
    int changed = -1;
    try {
        // Blocks while the other connection holds the lock; the test expects it to wait the 300 ms
        // out rather than fail as busy.
        changed = up.execSql();
    } catch (const DbError& e) {
        // Joined before QFAIL, which returns from the function; destroying a still-joinable
        // std::thread would end the program.
        releaser.join();
        QFAIL(qPrintable(e.message()));
    }
    releaser.join();
    QVERIFY(committed);
    // One row, updated after the held update committed, so it carries both xm='held' and zjbz='Y'.
    QCOMPARE(changed, 1);
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from pztpb where xm='held' and zjbz='Y'")),
             1);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
