#pragma once

#include <QString>

#include <memory>

class Tdbhouse;

// Owns the data module of one program: its connection and named statements.
// The stores and start-up steps take the house it hands out.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Tdbhouse& house() { return *m_house; }

private:
    std::unique_ptr<Tdbhouse> m_house;
};

// Whether the house holds an open connection.
bool IsDatabaseOpen(Tdbhouse& db);

// How long a statement waits for another program's lock before it fails
// with a busy error (DbConnection::BusyTimeoutMs unless changed). Needs an
// open connection.
void SetBusyTimeout(Tdbhouse& db, int milliseconds);

// Whether a DbError's code says the database was locked by someone else.
bool IsBusyError(int code);
