#include "datastore/query.h"

#include "datastore/connection.h"
#include "datastore/dberror.h"
#include "datastore/dbtexts.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <sqlite3.h>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {

// A prepared statement borrowed from the connection for one run.
class Statement {
public:
    Statement(DbConnection& conn, const QString& sql)
        : m_conn(conn), m_db(conn.handle()), m_st(conn.acquire(sql)) {}
    ~Statement() { m_conn.release(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_st; }
    [[noreturn]] void fail(int rc) const {
        const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
        qCWarning(lcDb) << "statement failed:" << text;
        throw DbError(DbTexts::statementFailed(rc, text), rc);
    }

private:
    DbConnection& m_conn;
    sqlite3* m_db;
    sqlite3_stmt* m_st;
};

void bindValue(const Statement& st, int index, const QVariant& v) {
    sqlite3_stmt* s = st.get();
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(s, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(s, index, v.toDouble());
            break;
        case QMetaType::QDate:
            // Dates are stored as date values without a time of day.
            rc = sqlite3_bind_text(s, index, v.toDate().toString(Qt::ISODate).toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text(s, index,
                                   v.toDateTime().date().toString(Qt::ISODate).toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(s, index, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(s, index, t.constData(), t.size(), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        st.fail(rc);
}

QVariant columnValue(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(s, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, col));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                              sqlite3_column_bytes(s, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, col)),
                                   sqlite3_column_bytes(s, col)));
    default:
        return QVariant();
    }
}

} // namespace

Query::Query(DbConnection& connection, const QString& name) : m_conn(connection), m_name(name) {
}

void Query::setSql(const QString& sql) {
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString& name, const QVariant& value) {
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Query::open() {
    run(true);
}

qint64 Query::openScalar(const QString& column) {
    open();
    const qint64 v = intField(column);
    close();
    return v;
}

int Query::execSql() {
    run(false);
    const int changed = sqlite3_changes(m_conn.handle());
    close();
    return changed;
}

void Query::close() {
    m_active = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
}

void Query::run(bool keepRows) {
    close();
    Statement st(m_conn, m_sql);
    sqlite3_stmt* s = st.get();
    const int count = sqlite3_bind_parameter_count(s);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(s, i);
        const QString pname = raw ? QString::fromUtf8(raw + 1) : QString();
        const auto it = m_params.constFind(pname);
        if (it == m_params.constEnd())
            throw DbError(QStringLiteral("parameter :%1 has no value [%2]").arg(pname, m_sql));
        bindValue(st, i, it.value());
    }
    const int cols = sqlite3_column_count(s);
    if (keepRows)
        for (int c = 0; c < cols; ++c)
            m_columns << QString::fromUtf8(sqlite3_column_name(s, c));
    for (;;) {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            st.fail(rc);
        if (!keepRows)
            continue;
        QVector<QVariant> row(cols);
        for (int c = 0; c < cols; ++c)
            row[c] = columnValue(s, c);
        m_rows.push_back(std::move(row));
    }
    m_active = keepRows;
}

int Query::columnIndex(const QString& column) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows[row][column];
}

QVariant Query::value(const QString& column) const {
    if (!m_active)
        throw DbError(QStringLiteral("%1: query is not open").arg(m_name));
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("%1: no field named %2").arg(m_name, column));
    return value(m_pos, c);
}

qint64 Query::intField(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

QString Query::textField(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}
