#pragma once

// Private to the data store: the rest of the suite goes through the stores.
#ifndef VANTEO_DATASTORE_INTERNAL
#error "this header is private to datastore/; use the stores (datastore/*store.h)"
#endif

#include "datastore/connection.h"
#include "datastore/query.h"

// One program's open database: the connection every store runs its own
// statements on. The stores hold no statement in common: each call makes the
// Query objects it reads or writes with (statement()), so a nested call never
// disturbs an open result. The connection keeps the compiled SQL per text, so
// a statement run again is not parsed again.
class DbSession {
public:
    DbSession() = default;
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    DbConnection connection;
};

// A statement object of the caller's own on the session's connection.
inline Query statement(DbSession& db) {
    return Query(db.connection, QStringLiteral("statement"));
}
