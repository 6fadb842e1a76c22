#pragma once

#include <QString>

struct sqlite3;

// One SQLCipher connection. open() never creates a file: a missing file, a
// wrong key, a file that is not a database or a damaged one all fail, and the
// file is left exactly as it was.
class DbConnection {
public:
    DbConnection() = default;
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    bool open(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_error; }
    QString path() const { return m_path; }

    // Runs statements without parameters (pragmas, schema). Throws DbError.
    void execScript(const QString& sql);
    qint64 lastInsertId() const;
    sqlite3* handle() const;

    static constexpr int BusyTimeoutMs = 8000;

private:
    sqlite3* m_db = nullptr;
    QString m_error;
    QString m_path;
};
