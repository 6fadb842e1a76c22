#pragma once

// Private to the data store: the rest of the suite goes through the stores.
#ifndef VANTEO_DATASTORE_INTERNAL
#error "this header is private to datastore/; use the stores (datastore/*store.h)"
#endif

#include "datastore/datastamp.h"
#include "datastore/dbtexts.h"

#include <QHash>
#include <QString>

#include <memory>

class QTemporaryDir;

struct sqlite3;
struct sqlite3_stmt;

// One SQLCipher connection. open() never creates a file: a missing file, a
// wrong key, a file that is not a database or a damaged one all fail, and the
// file is left exactly as it was.
class DbConnection {
public:
    // ReadOnly writes nothing at all: no pragma that changes the file, no
    // journal; the file and its folder may be write-protected.
    enum class Access { ReadWrite, ReadOnly };

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool open(const QString& path, const QString& key, Access access = Access::ReadWrite);
    // Copies the file (with its -wal or -journal, when there) into a
    // temporary folder and opens the copy for writing; the copy goes when the
    // connection closes. For reading a database whose folder takes no files:
    // SQLite cannot read a WAL database there without its -shm, and
    // `immutable` would ignore the commits still in the -wal. path() stays
    // the original's.
    bool openCopy(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_error; } // SQLite's words, for the log
    OpenFailure lastFailure() const { return m_failure; }
    QString lastFailureDetail() const { return m_failureDetail; }
    QString path() const { return m_path; }

    // Runs statements without parameters (pragmas, schema). Throws DbError.
    void execScript(const QString& sql);
    qint64 lastInsertId() const;

    DataStamp changeStamp(); // throws DbError
    sqlite3* handle() const;

    // Prepared statements are kept per SQL text and reused: a statement run
    // again skips parsing. acquire() throws DbError; release() resets it.
    sqlite3_stmt* acquire(const QString& sql);
    void release(sqlite3_stmt* statement);

    static constexpr int BusyTimeoutMs = 8000;
    static constexpr int kStatementCacheSize = 64;

private:
    void clearStatements();
    void useRollbackJournal();

    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_statements;
    QString m_error;
    OpenFailure m_failure = OpenFailure::None;
    QString m_failureDetail;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_copy;
};
