/*
 * Thin helpers that let code outside the data store check and tune the SQLite connection.
 */
#include "datastore/database.h"

#include "datastore/dbsession.h"

#include <sqlite3.h>

Database::Database() : m_session(std::make_unique<DbSession>()) {
}

Database::~Database() = default;

bool IsDatabaseOpen(DbSession& db) {
    return db.connection.isOpen();
}

void SetBusyTimeout(DbSession& db, int milliseconds) {
    if (db.connection.isOpen())
        sqlite3_busy_timeout(db.connection.handle(), milliseconds);
}

int DatabaseBusyTimeoutMs() {
    return DbConnection::BusyTimeoutMs;
}

// Only the low byte is tested, so the extended busy and locked codes count as well.
bool IsBusyError(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}
