#include "datastore/database.h"

#include "datastore/dbhouse.h"

#include <sqlite3.h>

Database::Database() : m_house(std::make_unique<Tdbhouse>()) {
}

Database::~Database() = default;

bool IsDatabaseOpen(Tdbhouse& db) {
    return db.adoacccon.isOpen();
}

void SetBusyTimeout(Tdbhouse& db, int milliseconds) {
    if (db.adoacccon.isOpen())
        sqlite3_busy_timeout(db.adoacccon.handle(), milliseconds);
}

bool IsBusyError(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}
