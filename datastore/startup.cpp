#include "datastore/startup.h"

#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/dbsettings.h"
#include "datastore/dbtexts.h"
#include "datastore/optionsstore.h"
#include "datastore/schema.h"
#include "datastore/transaction.h"
#include "installpaths/paths.h"

#include <QDir>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

void EnsureWorkFolders(const QString& installDir) {
    for (const char* name : Paths::kWorkFolders) {
        const QString path = installDir + QLatin1String(name);
        if (!QFileInfo(path).isDir())
            QDir().mkdir(path);
    }
}

bool OpenDrawDatabase(DbSession& db, const QString& installDir, QString* why) {
    db.connection.close();
    const QString file = Paths::databaseFile(installDir);
    if (!db.connection.open(file, DbSettings::databaseKey(installDir))) {
        qCWarning(lcDb) << "open failed:" << db.connection.lastError();
        if (why)
            *why = DbTexts::openFailed(db.connection.lastFailure(), file,
                                       db.connection.lastFailureDetail());
        return false;
    }
    try {
        Schema::addOwnTables(db);
    } catch (const DbError& e) {
        qCWarning(lcDb) << "tables of our own not added:" << e.message();
        if (why)
            *why = DbTexts::updateFailed(file, e.message());
        db.connection.close();
        return false;
    }
    return true;
}

namespace {

// Whether the database opened for reading can be read in place.
bool readableInPlace(DbSession& db) {
    try {
        return Schema::hasOwnTables(db);
    } catch (const DbError&) {
        return false; // not even its schema: the copy will tell why
    }
}

} // namespace

bool OpenDrawDatabaseReadOnly(DbSession& db, const QString& installDir, QString* why) {
    db.connection.close();
    const QString file = Paths::databaseFile(installDir);
    const QString key = DbSettings::databaseKey(installDir);
    if (db.connection.open(file, key, DbConnection::Access::ReadOnly)) {
        if (readableInPlace(db))
            return true;
        qCInfo(lcDb) << "reading a copy: tables of our own are missing in" << file;
    } else {
        const OpenFailure failure = db.connection.lastFailure();
        if (failure != OpenFailure::CannotOpen && failure != OpenFailure::Other) {
            if (why)
                *why = DbTexts::openFailed(failure, file, db.connection.lastFailureDetail());
            return false;
        }
        qCInfo(lcDb) << "reading a copy:" << db.connection.lastError();
    }
    if (!db.connection.openCopy(file, key)) {
        qCWarning(lcDb) << "open failed:" << db.connection.lastError();
        if (why)
            *why = DbTexts::openFailed(db.connection.lastFailure(), file,
                                       db.connection.lastFailureDetail());
        return false;
    }
    try {
        Schema::addOwnTables(db); // on the copy
    } catch (const DbError& e) {
        if (why)
            *why = DbTexts::updateFailed(file, e.message());
        db.connection.close();
        return false;
    }
    return true;
}

namespace {

struct RebaseTarget {
    const char* table;
    const char* column;
    const char* folder;
};

// One row's failure is logged and the walk goes on with the next row.
void rebaseTable(DbSession& db, const QString& installDir, const RebaseTarget& t) {
    const QString table = QLatin1String(t.table);
    const QString column = QLatin1String(t.column);
    Query q = statement(db);
    q.setSql(QStringLiteral("select rowid as rowkey, %1 from %2").arg(column, table));
    q.open();
    QVector<QPair<qint64, QString>> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append({q.intField(QStringLiteral("rowkey")), q.textField(column)});
    q.close();
    for (const auto& [key, oldPath] : rows) {
        const QString newPath =
            Paths::workFile(installDir, QLatin1String(t.folder), Paths::fileNamePart(oldPath));
        try {
            q.setSql(
                QStringLiteral("update %1 set %2= :path where rowid= :rowkey").arg(table, column));
            q.setParam(QStringLiteral("path"), newPath);
            q.setParam(QStringLiteral("rowkey"), key);
            q.execSql();
        } catch (const DbError& e) {
            qCWarning(lcDb) << "rebase of" << table << "row" << key << "failed:" << e.message();
        }
    }
}

} // namespace

void RebaseStoredPaths(DbSession& db, const QString& installDir) {
    // Nothing to write once the paths point here: starting a program and
    // leaving it again does not touch the file.
    if (!OptionsStore(db).rebaseDue())
        return;
    // One transaction: the whole rebase lands together, and a roster of
    // thousands costs one durable commit instead of one per row.
    Transaction tx(db);
    static const RebaseTarget targets[] = {{"pztpb", "pzpath", "photo"},
                                           {"backb", "backpath", "backphoto"},
                                           {"yyb", "yypath", "bgmusic"},
                                           {"backyyb", "yypath", "zjmusic"}};
    for (const RebaseTarget& t : targets)
        rebaseTable(db, installDir, t);
    OptionsStore(db).setRebased();
    tx.commit();
}

QString DatabaseWriteProblem(DbSession& db) {
    if (!db.connection.isOpen())
        return QString();
    bool readOnly = sqlite3_db_readonly(db.connection.handle(), "main") == 1;
    if (!readOnly) {
        // A change taken back still needs the journal beside the file.
        SetBusyTimeout(db, 200);
        const auto restore = qScopeGuard([&db] { SetBusyTimeout(db, DatabaseBusyTimeoutMs()); });
        try {
            Transaction probe(db);
            db.connection.execScript(QStringLiteral("create table vanteo_write_probe(x integer); "
                                                    "drop table vanteo_write_probe"));
        } catch (const DbError& e) {
            const int code = e.code() & 0xff;
            readOnly = code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR ||
                       code == SQLITE_PERM;
            if (!readOnly)
                qCInfo(lcDb) << "write check inconclusive:" << e.message();
        }
    }
    return readOnly ? DbTexts::notWritable(db.connection.path()) : QString();
}
