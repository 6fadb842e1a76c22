#pragma once

#include <QString>

#include <memory>

class DbSession;

// Owns the open database of one program.
// The stores and start-up steps take the session it hands out.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    DbSession& session() { return *m_session; }

private:
    std::unique_ptr<DbSession> m_session;
};

// Whether the session holds an open connection.
bool IsDatabaseOpen(DbSession& db);

// How long a statement waits for another program's lock before it fails
// with a busy error (DbConnection::BusyTimeoutMs unless changed). Needs an
// open connection.
void SetBusyTimeout(DbSession& db, int milliseconds);
// The busy timeout a connection has when opened.
int DatabaseBusyTimeoutMs();

// Whether a DbError's code says the database was locked by someone else.
bool IsBusyError(int code);
