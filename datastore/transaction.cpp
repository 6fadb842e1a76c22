#include "datastore/transaction.h"

#include "datastore/connection.h"
#include "datastore/dberror.h"
#include "datastore/dbsession.h"

#include <QLoggingCategory>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {
const QString kSavepoint = QStringLiteral("nested");
}

Transaction::Transaction(DbSession& db) : Transaction(db.connection) {
}

Transaction::Transaction(DbConnection& connection) : m_conn(connection) {
    m_nested = !sqlite3_get_autocommit(m_conn.handle());
    // A connection opened read-only only reads: a plain begin, since taking
    // the write lock up front would fail there.
    const bool readOnly = sqlite3_db_readonly(m_conn.handle(), "main") == 1;
    m_conn.execScript(m_nested   ? QStringLiteral("savepoint ") + kSavepoint
                      : readOnly ? QStringLiteral("begin")
                                 : QStringLiteral("begin immediate"));
    m_open = true;
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        if (m_nested)
            m_conn.execScript(QStringLiteral("rollback to ") + kSavepoint +
                              QStringLiteral("; release ") + kSavepoint);
        else
            m_conn.execScript(QStringLiteral("rollback"));
    } catch (const DbError& e) {
        // SQLite may already have rolled back on its own (e.g. after an I/O error).
        qCWarning(lcDb) << "rollback:" << e.message();
    }
}

void Transaction::commit() {
    if (!m_open)
        throw DbError(QStringLiteral("no transaction to commit"));
    m_conn.execScript(m_nested ? QStringLiteral("release ") + kSavepoint
                               : QStringLiteral("commit"));
    m_open = false;
}
