#include "datastore/transaction.h"

#include "datastore/connection.h"
#include "datastore/dberror.h"

#include <QLoggingCategory>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

Transaction::Transaction(DbConnection& connection) : m_conn(connection) {
    if (!sqlite3_get_autocommit(m_conn.handle()))
        throw DbError(QStringLiteral("a transaction is already open"));
    m_conn.execScript(QStringLiteral("begin immediate"));
    m_open = true;
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_conn.execScript(QStringLiteral("rollback"));
    } catch (const DbError& e) {
        // SQLite may already have rolled back on its own (e.g. after an I/O error).
        qCWarning(lcDb) << "rollback:" << e.message();
    }
}

void Transaction::commit() {
    if (!m_open)
        throw DbError(QStringLiteral("no transaction to commit"));
    m_conn.execScript(QStringLiteral("commit"));
    m_open = false;
}
