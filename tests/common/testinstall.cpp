/*
 * Sets up a throw-away installation folder with a new keyed database and its work folders, opens
 * it, and offers quick fixture writes over that session. The constructor's steps depend on each
 * other: the database is created with the key the folder's settings give, then opened through the
 * same startup call the programs use. isValid reflects only that last open, and every helper below
 * uses the session it opened.
 */
#include "tests/common/testinstall.h"

#include "datastore/dbsettings.h"
#include "datastore/query.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "datastore/transaction.h"
#include "installpaths/paths.h"

#include <QDate>
#include <QDir>

TestInstall::TestInstall() {
    // If the temporary folder could not be made, m_db stays null and m_ok false, so callers must
    // check isValid before db().
    if (!m_tmp.isValid())
        return;
    m_dir = Paths::withTrailingSeparator(m_tmp.path() + QStringLiteral("/抽奖 安装's"));
    QDir().mkpath(m_dir);
    Schema::createDatabase(dbFile(), DbSettings::databaseKey(m_dir));
    EnsureWorkFolders(m_dir);
    m_db = std::make_unique<DbSession>();
    m_ok = OpenDrawDatabase(*m_db, m_dir);
}

QString TestInstall::dbFile() const {
    return Paths::databaseFile(m_dir);
}

std::unique_ptr<DbSession> TestInstall::openAnother() const {
    auto db = std::make_unique<DbSession>();
    if (!OpenDrawDatabase(*db, m_dir))
        return nullptr;
    return db;
}

void TestInstall::exec(const QString& sql) {
    Query q = statement(*m_db);
    q.setSql(sql);
    q.execSql();
}

qint64 TestInstall::scalar(const QString& sql) {
    // Reads the first column of the first row; a NULL there, such as max over an empty table,
    // reads as 0.
    Query q = statement(*m_db);
    q.setSql(sql);
    q.open();
    const qint64 v = q.value(0, 0).toLongLong();
    q.close();
    return v;
}

void TestInstall::addPhotos(int count, const QString& zjbz) {
    // All rows go in one transaction, committed once after the loop; an insert that throws leaves
    // it uncommitted.
    Transaction tx(m_db->connection);
    Query q = statement(*m_db);
    // New tpids continue after the highest one; on an empty table max reads as 0, so numbering
    // starts at 1. With tpids 1..3 present and count 2, rows 4 and 5 are added.
    const qint64 first = scalar(QStringLiteral("select max(tpid) as expr1001 from pztpb")) + 1;
    for (int i = 0; i < count; ++i) {
        const qint64 n = first + i;
        q.setSql(QStringLiteral("insert into pztpb(tpid,xm,pzpath,rq,pdxm,zjbz) "
                                "values(:tpid,:xm,:pzpath,:rq,:pdxm,:zjbz)"));
        q.setParam(QStringLiteral("tpid"), n);
        q.setParam(QStringLiteral("xm"), QStringLiteral("员工%1").arg(n));
        // The path is the same photo/<n>.jpg that WritePhotoFiles writes, so a test can create
        // matching pictures.
        q.setParam(QStringLiteral("pzpath"), Paths::workFile(m_dir, QStringLiteral("photo"),
                                                             QStringLiteral("%1.jpg").arg(n)));
        q.setParam(QStringLiteral("rq"), QDate(2026, 12, 1));
        q.setParam(QStringLiteral("pdxm"), QStringLiteral("N"));
        q.setParam(QStringLiteral("zjbz"), zjbz);
        q.execSql();
    }
    tx.commit();
}

void TestInstall::addPrize(const QString& mc, int rs, const QString& zxnr) {
    Query q = statement(*m_db);
    q.setSql(QStringLiteral("insert into zxb(mc,rs,zxnr) values(:mc,:rs,:zxnr)"));
    q.setParam(QStringLiteral("mc"), mc);
    q.setParam(QStringLiteral("rs"), rs);
    q.setParam(QStringLiteral("zxnr"), zxnr);
    q.execSql();
    // Each prize also gets a cjjlb row with the same mc and yjlrs 0. The two inserts share no
    // transaction, so a failure here leaves the zxb row in place.
    q.setSql(QStringLiteral("insert into cjjlb(mc,yjlrs) values(:mc,:yjlrs )"));
    q.setParam(QStringLiteral("mc"), mc);
    q.setParam(QStringLiteral("yjlrs"), 0);
    q.execSql();
}
