#include "datastore/connection.h"

#include "datastore/dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDb, "vanteo.db", QtWarningMsg)

namespace {

QString errorOf(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Tables every draw database must hold; a file without them is not ours.
const QStringList kRequiredTables = {"pztpb", "zxb",   "cjjlb", "cjjlmxb", "ztb",
                                     "backb", "qtcsb", "yyb",   "backyyb"};

} // namespace

DbConnection::DbConnection() = default;

DbConnection::~DbConnection() {
    close();
}

bool DbConnection::open(const QString& path, const QString& key, Access access) {
    close();
    m_error.clear();
    m_failure = OpenFailure::None;
    m_failureDetail.clear();
    if (!QFileInfo::exists(path)) {
        m_error = QStringLiteral("database file not found: %1").arg(path);
        m_failure = OpenFailure::Missing;
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("%1 is not a file").arg(path);
        m_failure = OpenFailure::CannotOpen;
        return false;
    }
    sqlite3* db = nullptr;
    const int mode = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, mode | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        m_error = db ? errorOf(db) : QStringLiteral("cannot open %1").arg(path);
        m_failure = OpenFailure::CannotOpen;
        sqlite3_close(db);
        return false;
    }
    const QByteArray k = key.toUtf8();
    rc = sqlite3_key(db, k.constData(), k.size());
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Pages are decrypted once and kept: the check below reads every page of
    // the file, so a roster of 100,000 is in memory before the first draw.
    if (rc == SQLITE_OK)
        sqlite3_exec(db, "pragma cache_size=-32768", nullptr, nullptr, nullptr);
    // The first read tells a wrong key or a foreign file; quick_check reads
    // every page, so a damaged file is refused here and not in the middle of
    // an event. Nothing of this writes to the file.
    QStringList tables;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "select name from sqlite_master where type='table'", -1, &st,
                                nullptr);
        while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc == SQLITE_OK && sqlite3_errcode(db) != SQLITE_OK &&
            sqlite3_errcode(db) != SQLITE_DONE)
            rc = sqlite3_errcode(db);
        sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "pragma quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const int step = sqlite3_step(st);
            if (step != SQLITE_ROW)
                rc = sqlite3_errcode(db);
            else if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") != 0)
                rc = SQLITE_CORRUPT;
        }
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK) {
        m_error =
            rc == SQLITE_CORRUPT ? QStringLiteral("database disk image is malformed") : errorOf(db);
        switch (rc & 0xff) {
        case SQLITE_NOTADB:
            m_failure = OpenFailure::KeyMismatch;
            break;
        case SQLITE_CORRUPT:
            m_failure = OpenFailure::Damaged;
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            m_failure = OpenFailure::CannotOpen;
            break;
        default:
            m_failure = OpenFailure::Other;
            m_failureDetail = DbTexts::statementFailed(rc, m_error);
        }
        sqlite3_close(db);
        return false;
    }
    for (const QString& t : kRequiredTables) {
        if (!tables.contains(t)) {
            m_error = QStringLiteral("table %1 is missing").arg(t);
            m_failure = OpenFailure::NotDrawDatabase;
            m_failureDetail = t;
            sqlite3_close(db);
            return false;
        }
    }
    m_db = db;
    m_path = path;
    if (access == Access::ReadOnly) {
        qCDebug(lcDb) << "opened read-only" << path;
        return true;
    }
    // Results are written the moment a winner is fixed: make each commit durable.
    try {
        execScript(QStringLiteral("pragma synchronous=FULL"));
    } catch (const DbError& e) {
        m_error = e.message();
        m_failure = OpenFailure::Other;
        m_failureDetail = e.message();
        close();
        return false;
    }
    useRollbackJournal();
    qCDebug(lcDb) << "opened" << path;
    return true;
}

bool DbConnection::openCopy(const QString& path, const QString& key) {
    close();
    auto copy = std::make_unique<QTemporaryDir>();
    const QString target = copy->filePath(QFileInfo(path).fileName());
    bool copied = copy->isValid() && QFile::copy(path, target);
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString side = path + QLatin1String(suffix);
        if (copied && QFileInfo::exists(side))
            copied = QFile::copy(side, target + QLatin1String(suffix));
    }
    if (copied) {
        // The copies keep the originals' modes; SQLite writes to them.
        for (const char* suffix : {"", "-wal", "-journal"})
            if (QFileInfo::exists(target + QLatin1String(suffix)))
                QFile::setPermissions(target + QLatin1String(suffix),
                                      QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!copied) {
        m_error = QStringLiteral("cannot copy %1").arg(path);
        m_failure = OpenFailure::CannotOpen;
        return false;
    }
    if (!open(target, key))
        return false;
    m_path = path;
    m_copy = std::move(copy);
    qCDebug(lcDb) << "reading a copy of" << path;
    return true;
}

void DbConnection::useRollbackJournal() {
    // Every commit lands in the .mdb itself, so a copy of that one file is a
    // whole backup and no file lingers beside it. Databases made by earlier
    // versions are in WAL mode, where the newest commits live in the -wal
    // file until a checkpoint: they move over here. Leaving WAL needs the
    // file to itself; while another program is in the middle of using it, a
    // later open moves it.
    const int timeout = BusyTimeoutMs;
    sqlite3_busy_timeout(m_db, 200);
    char* err = nullptr;
    if (sqlite3_exec(m_db, "pragma journal_mode=DELETE", nullptr, nullptr, &err) != SQLITE_OK)
        qCInfo(lcDb) << "journal mode unchanged:" << (err ? err : "busy");
    sqlite3_free(err);
    sqlite3_busy_timeout(m_db, timeout);
}

void DbConnection::close() {
    clearStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_copy.reset();
}

void DbConnection::execScript(const QString& sql) {
    if (!m_db)
        throw DbError(DbTexts::noConnection());
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : errorOf(m_db);
        sqlite3_free(err);
        qCWarning(lcDb) << "statement failed:" << msg;
        throw DbError(DbTexts::statementFailed(rc, msg), rc);
    }
}

DataStamp DbConnection::changeStamp() {
    sqlite3_stmt* st = acquire(QStringLiteral("pragma data_version"));
    const int rc = sqlite3_step(st);
    const qint64 others = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    const QString error = rc == SQLITE_ROW ? QString() : errorOf(m_db);
    release(st);
    if (rc != SQLITE_ROW)
        throw DbError(DbTexts::statementFailed(rc, error), rc);
    return {others, sqlite3_total_changes(m_db)};
}

qint64 DbConnection::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

sqlite3* DbConnection::handle() const {
    if (!m_db)
        throw DbError(DbTexts::noConnection());
    return m_db;
}

sqlite3_stmt* DbConnection::acquire(const QString& sql) {
    sqlite3* db = handle();
    if (sqlite3_stmt* cached = m_statements.take(sql))
        return cached; // taken out while in use, so nobody shares it
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), text.size(), &st, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(errorOf(db) + QStringLiteral(" [") + sql + QLatin1Char(']'), rc);
    return st;
}

void DbConnection::release(sqlite3_stmt* statement) {
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const QString sql = QString::fromUtf8(sqlite3_sql(statement));
    if (!m_db || m_statements.contains(sql) || m_statements.size() >= kStatementCacheSize) {
        sqlite3_finalize(statement);
        return;
    }
    m_statements.insert(sql, statement);
}

void DbConnection::clearStatements() {
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
}
