// The lottery database file: schema, opening, statements, transactions and
// two programs sharing one file.
#include "datastore/connection.h"
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/dbsettings.h"
#include "datastore/paths.h"
#include "datastore/rosterstore.h"
#include "datastore/rowtablemodel.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "datastore/transaction.h"
#include "tests/common/testinstall.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList columnsOf(DbSession& db, const QString& table) {
    db.qcx.setSql(QStringLiteral("select * from %1 where 0").arg(table));
    db.qcx.open();
    QStringList cols = db.qcx.columns();
    db.qcx.close();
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
    inst.exec(QStringLiteral("insert into pztpb(tpid,xm) values(1,'a')"));
    inst.exec(QStringLiteral("insert into pztpb(tpid,xm) values(2,'b')"));
    inst.addPrize(QStringLiteral("一等奖"), 3);
    DbSession& db = inst.db();
    db.qcx.setSql(QStringLiteral("select * from pztpb order by iid"));
    db.qcx.open();
    QCOMPARE(db.qcx.rowCount(), 2);
    QCOMPARE(db.qcx.textField("zjbz"), QStringLiteral("N"));
    QCOMPARE(db.qcx.intField("iid"), 1);
    db.qcx.next();
    QCOMPARE(db.qcx.intField("iid"), 2);
    db.qcx.setSql(QStringLiteral("select * from cjjlb"));
    db.qcx.open();
    QCOMPARE(db.qcx.textField("wcbz"), QStringLiteral("N"));
    QCOMPARE(db.qcx.intField("yjlrs"), 0);
    // Auto-number keys are never reused, even after the last row is deleted.
    inst.exec(QStringLiteral("delete from pztpb where iid=2"));
    inst.exec(QStringLiteral("insert into pztpb(tpid) values(2)"));
    QCOMPARE(inst.scalar(QStringLiteral("select max(iid) from pztpb")), 3);
}

void TestDatabase::oneRowTablesHoldOneRow() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    for (const char* t : {"ztb", "backb", "qtcsb", "backyyb"})
        QCOMPARE(inst.scalar(QStringLiteral("select count(*) from %1").arg(t)), 1);
    for (const char* t : {"pztpb", "zxb", "cjjlb", "cjjlmxb", "yyb"})
        QCOMPARE(inst.scalar(QStringLiteral("select count(*) from %1").arg(t)), 0);
    DbSession& db = inst.db();
    db.qcx.setSql(QStringLiteral("select * from qtcsb"));
    db.qcx.open();
    QCOMPARE(db.qcx.intField("one"), 0); // the first start rebases the paths
    QCOMPARE(db.qcx.intField("cjjg"), 10);
    QCOMPARE(db.qcx.intField("gdjg"), 100);
    db.qcx.setSql(QStringLiteral("select * from ztb"));
    db.qcx.open();
    QCOMPARE(db.qcx.intField("ztys"), 1);
    QCOMPARE(db.qcx.intField("sflx"), 1);
    QCOMPARE(db.qcx.textField("btmc"), QStringLiteral("Tavro软件公司年终大会抽奖活动"));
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
    inst.addPhotos(300); // several pages, so damage can land in data
    inst.db().adoacccon.close();
    const QString file = inst.dbFile();
    // Leave no WAL behind: the damage below must hit the file that is opened.
    QFile::remove(file + "-wal");
    QFile::remove(file + "-shm");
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
        QVERIFY(f.open(damage == "damaged" ? QIODevice::ReadWrite
                                           : QIODevice::WriteOnly | QIODevice::Truncate));
        if (damage == "text") {
            f.write("name,prize\nzhang,1\n");
        } else if (damage == "damaged") {
            f.seek(f.size() / 2);
            f.write(QByteArray(64, '\x5a'));
        }
    }
    const bool existed = QFile::exists(file);
    const QByteArray before = fileHash(file);
    DbConnection conn;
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
    QCOMPARE(DbSettings::databaseKey(dir), QStringLiteral("harbenquolst"));
    {
        QSettings ini(dir + DbSettings::kSettingsFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/key"), QStringLiteral("from-file"));
    }
    QCOMPARE(DbSettings::databaseKey(dir), QStringLiteral("from-file"));
    qputenv(DbSettings::kKeyVariable, "from-env");
    QCOMPARE(DbSettings::databaseKey(dir), QStringLiteral("from-env"));
    qunsetenv(DbSettings::kKeyVariable);
    // The file was made with the default key: a changed setting cannot read it.
    DbSession other;
    QVERIFY(!OpenDrawDatabase(other, dir));
}

void TestDatabase::statementsBindByNameAndReadEmptyAsZero() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    DbSession& db = inst.db();
    db.qcx.setSql(QStringLiteral("select max(tpid) as expr1001 from pztpb"));
    db.qcx.open();
    QCOMPARE(db.qcx.intField("expr1001"), 0);
    QCOMPARE(db.qcx.textField("EXPR1001"), QString());
    db.qcx.setSql(QStringLiteral("select sum(rs) as expr1001 from zxb "));
    db.qcx.open();
    QCOMPARE(db.qcx.intField("expr1001"), 0);
    inst.addPhotos(3);
    db.qcx.setSql(QStringLiteral("select * from pztpb where tpid= :tpid and zjbz= :zjbz"));
    db.qcx.setParam("zjbz", "N");
    db.qcx.setParam(":tpid", 2); // with or without the colon
    db.qcx.open();
    QCOMPARE(db.qcx.rowCount(), 1);
    QCOMPARE(db.qcx.textField("xm"), QStringLiteral("员工2"));
    QCOMPARE(db.qcx.textField("rq"), QStringLiteral("2026-12-01"));
    // Reading past the last row gives the empty values, not garbage.
    db.qcx.next();
    QVERIFY(db.qcx.eof());
    QCOMPARE(db.qcx.intField("tpid"), 0);
    QVERIFY_THROWS_EXCEPTION(DbError, db.qcx.intField("nosuchcolumn"));
    db.qup.setSql(QStringLiteral("update pztpb set zjbz= :zjbz where tpid<= :tpid "));
    db.qup.setParam("zjbz", "Y");
    db.qup.setParam("tpid", 2);
    QCOMPARE(db.qup.execSql(), 2);
}

void TestDatabase::textsWithQuotesAndChineseRoundTrip() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString nasty = QStringLiteral("O'Brien \"张三\"; drop table pztpb; --");
    inst.addPrize(nasty, 1, QStringLiteral("笔记本电脑"));
    DbSession& db = inst.db();
    db.qcx.setSql(QStringLiteral("select * from zxb where mc= :mc "));
    db.qcx.setParam("mc", nasty);
    db.qcx.open();
    QCOMPARE(db.qcx.rowCount(), 1);
    QCOMPARE(db.qcx.textField("zxnr"), QStringLiteral("笔记本电脑"));
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from pztpb")), 0);
}

void TestDatabase::missingParameterIsAnError() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    DbSession& db = inst.db();
    db.qcx.setSql(QStringLiteral("select * from zxb where mc= :mc "));
    QVERIFY_THROWS_EXCEPTION(DbError, db.qcx.open());
    db.qcx.setSql(QStringLiteral("select * from nosuchtable"));
    QVERIFY_THROWS_EXCEPTION(DbError, db.qcx.open());
    DbSession closed;
    closed.qcx.setSql(QStringLiteral("select 1"));
    QVERIFY_THROWS_EXCEPTION(DbError, closed.qcx.open());
}

void TestDatabase::rollbackLeavesNothingBehind() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    try {
        Transaction tx(inst.db().adoacccon);
        inst.exec(QStringLiteral("update pztpb set zjbz='Y' where tpid=1"));
        inst.exec(QStringLiteral("insert into cjjlmxb(mc,xm) values('p','x')"));
        inst.exec(QStringLiteral("update nosuchtable set a=1")); // fails half way
        tx.commit();
        QFAIL("the failing statement should have thrown");
    } catch (const DbError&) {
    }
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from pztpb where zjbz='Y'")), 0);
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from cjjlmxb")), 0);
    // And a committed one is seen by another connection (another program).
    {
        Transaction tx(inst.db().adoacccon);
        inst.exec(QStringLiteral("update pztpb set zjbz='Y' where tpid=1"));
        tx.commit();
    }
    auto other = inst.openAnother();
    QVERIFY(other);
    other->qcx.setSql(QStringLiteral("select count(*) as n from pztpb where zjbz='Y'"));
    other->qcx.open();
    QCOMPARE(other->qcx.intField("n"), 1);
}

void TestDatabase::modelShowsTheStoreRows() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    RowTableModel<RosterRow> model(
        {{"tpid", "tpid", [](const RosterRow& r) { return QVariant(r.tpid); }},
         {"xm", "xm", [](const RosterRow& r) { return QVariant(r.xm); }}});
    QVector<RosterRow> rows = RosterStore(inst.db()).list(RosterStore::Order::Number);
    std::reverse(rows.begin(), rows.end());
    model.setRows(rows);
    model.setCaption("XM", QStringLiteral("姓名"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toInt(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    QCOMPARE(model.value(2, "xm").toString(), QStringLiteral("员工1"));
    QCOMPARE(model.value(3, "xm"), QVariant()); // no such row
}

void TestDatabase::writerWaitsForTheOtherProgramsLock() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(1);
    auto other = inst.openAnother();
    QVERIFY(other);
    // The settings program holds the write lock for a moment...
    Transaction tx(other->adoacccon);
    other->qup.setSql(QStringLiteral("update pztpb set xm='held'"));
    other->qup.execSql();
    std::atomic<bool> committed{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        committed = true;
        tx.commit();
    });
    // ...and the draw screen's write waits for it instead of failing.
    DbSession& db = inst.db();
    db.qup.setSql(QStringLiteral("update pztpb set zjbz= :zjbz "));
    db.qup.setParam("zjbz", "Y");
    int changed = -1;
    try {
        changed = db.qup.execSql();
    } catch (const DbError& e) {
        releaser.join();
        QFAIL(qPrintable(e.message()));
    }
    releaser.join();
    QVERIFY(committed);
    QCOMPARE(changed, 1);
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from pztpb where xm='held' and zjbz='Y'")),
             1);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
