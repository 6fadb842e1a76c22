#include "datastore/schema.h"

#include "datastore/connection.h"
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/dbtexts.h"
#include "datastore/drawlogstore.h"
#include "datastore/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace Schema {

const OwnTable kOwnTables[] = {
    // Settings of the suite's own: one value per key, as text.
    {"vanteo_settings", "create table vanteo_settings (key text primary key not null, value text)"},
    // The draw log: one entry per change of results and per start press,
    // each with the SHA-256 of the entry before. Entries are never changed.
    {"vanteo_drawlog",
     "create table vanteo_drawlog (seq integer primary key, at text not null, event text not "
     "null, prize text not null default '', tpid integer not null default 0, name text not "
     "null default '', eligible integer not null default 0, eligible_sha256 text not null "
     "default '', detail text not null default '{}', program text not null default '', prev "
     "text not null unique, hash text not null unique);\n"
     "create trigger vanteo_drawlog_kept_update before update on vanteo_drawlog begin select "
     "raise(abort, 'draw log entries are never changed'); end;\n"
     "create trigger vanteo_drawlog_kept_delete before delete on vanteo_drawlog begin select "
     "raise(abort, 'draw log entries are never deleted'); end",
     &DrawLogStore::beginNewLog},
    // The content (SHA-1) of the file each roster photo was imported from, so
    // that a picture already in the roster is known whatever it was named or
    // converted to.
    {"vanteo_photo_sources",
     "create table vanteo_photo_sources (pzpath text primary key not null, sha1 text not null)"},
    // Participants who registered through the phone check-in: the roster row
    // (by its iid), the phone's cookie, where and when it came from.
    {"vanteo_checkins",
     "create table vanteo_checkins (iid integer primary key autoincrement, photo_iid integer not "
     "null, phone text, address text, at text, pzpath text)"},
    // How many winners one press draws, per prize (1 when a prize has no row).
    {"vanteo_prize_options",
     "create table vanteo_prize_options (mc text primary key, per_press integer)"},
};
const int kOwnTableCount = int(std::size(kOwnTables));

const OwnIndex kOwnIndexes[] = {
    // Who can still win, in number order, with what the draw shows of them:
    // a start press reads them from the index alone, a few hundred pages
    // even after another program's write has emptied the page cache.
    {"vanteo_pztpb_drawable",
     "create index vanteo_pztpb_drawable on pztpb(zjbz, tpid, xm, pzpath)"},
};

namespace {

QString ownTablesSql() {
    QString sql;
    for (const OwnTable& t : kOwnTables)
        sql += QString::fromUtf8(t.createSql) + QStringLiteral(";\n");
    for (const OwnIndex& i : kOwnIndexes)
        sql += QString::fromUtf8(i.createSql) + QStringLiteral(";\n");
    return sql;
}

bool hasSchemaObject(DbConnection& connection, const char* type, const char* name) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(connection.handle(),
                                "select count(*) from sqlite_master where type=? and name=?", -1,
                                &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 2, name, -1, SQLITE_STATIC);
    const bool found =
        rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        throw DbError(
            DbTexts::statementFailed(rc, QString::fromUtf8(sqlite3_errmsg(connection.handle()))),
            rc);
    return found;
}

} // namespace

QString schemaSql() {
    return QStringLiteral(R"SQL(
create table pztpb (
  iid integer primary key autoincrement,
  tpid integer,
  xm text,
  pzpath text,
  rq date,
  pdxm text,
  zjbz text default 'N'
);
create index pztpb_tpid on pztpb(tpid);
create table zxb (
  iid integer primary key autoincrement,
  mc text,
  rs integer,
  zxnr text
);
create table cjjlb (
  iid integer primary key autoincrement,
  mc text,
  yjlrs integer,
  wcbz text default 'N'
);
create index cjjlb_mc on cjjlb(mc);
create table cjjlmxb (
  iid integer primary key autoincrement,
  mc text,
  xm text,
  pzpath text,
  zxnr text,
  pxid integer
);
create index cjjlmxb_mc on cjjlmxb(mc);
create table ztb (
  ztdx integer,
  ztlx text,
  ztys integer,
  btmc text,
  leftr integer,
  topr integer,
  zpleft integer,
  zptop integer,
  zpcd integer,
  zpkd integer,
  sflx integer,
  zppath text
);
create table backb (backpath text);
create table qtcsb (
  cjjg integer,
  gdjg integer,
  sfbfback text,
  sfbfzj text,
  one integer
);
create table yyb (
  iid integer primary key autoincrement,
  yypath text,
  wjm text,
  pxid integer
);
create table backyyb (yypath text, wjm text, pxid integer);

insert into ztb values (40, '黑体', 11, 'Tavro软件公司年终大会抽奖活动', 144, 15, 130, 100, 791, 513, 1, '');
insert into backb values ('');
insert into qtcsb values (10, 100, 'Y', 'Y', 0);
insert into backyyb values ('', '', 0);
)SQL");
}

bool hasOwnTables(DbSession& db) {
    for (const OwnTable& t : kOwnTables)
        if (!hasSchemaObject(db.connection, "table", t.name))
            return false;
    return true;
}

void addOwnTables(DbSession& db) {
    DbConnection& connection = db.connection;
    QVector<const OwnTable*> missing;
    for (const OwnTable& t : kOwnTables)
        if (!hasSchemaObject(connection, "table", t.name))
            missing << &t;
    QVector<const OwnIndex*> missingIndexes;
    for (const OwnIndex& i : kOwnIndexes)
        if (!hasSchemaObject(connection, "index", i.name))
            missingIndexes << &i;
    if (missing.isEmpty() && missingIndexes.isEmpty())
        return;
    Transaction tx(connection);
    for (const OwnTable* t : missing)
        connection.execScript(QString::fromUtf8(t->createSql));
    for (const OwnIndex* i : missingIndexes)
        connection.execScript(QString::fromUtf8(i->createSql));
    for (const OwnTable* t : missing)
        if (t->seed)
            t->seed(db);
    tx.commit();
}

void createDatabase(const QString& path, const QString& key) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("%1 already exists").arg(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray k = key.toUtf8();
        rc = sqlite3_key(db, k.constData(), k.size());
    }
    char* err = nullptr;
    if (rc == SQLITE_OK) {
        // A rollback journal (chosen at every open, with synchronous=FULL)
        // keeps every commit in the .mdb itself.
        const QByteArray sql = ("begin;" + schemaSql() + ownTablesSql() + "commit;").toUtf8();
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err);
    }
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(err);
        sqlite3_close(db);
        QFile::remove(path);
        throw DbError(msg, rc);
    }
    sqlite3_close(db);
}

} // namespace Schema
