#pragma once

// Private to the data store: the rest of the suite goes through the stores.
#ifndef VANTEO_DATASTORE_INTERNAL
#error "this header is private to datastore/; use the stores (datastore/*store.h)"
#endif

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class DbConnection;

// A named statement object: SQL text with :name parameters bound by name.
// open() runs a select and keeps its rows; execSql() runs anything else.
// Fields are read by column name; a missing or NULL value reads as 0 or as
// empty text. Every failure throws DbError.
class Query {
public:
    Query(DbConnection& connection, const QString& name);

    const QString& name() const { return m_name; }

    // Closes the query and replaces its text and parameters.
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);

    void open();
    // Opens the select, reads `column` of its first row as a whole number
    // (0 when there is no row or no value) and closes it again.
    qint64 openScalar(const QString& column);
    int execSql(); // number of rows changed
    void close();

    bool isActive() const { return m_active; }
    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_pos >= m_rows.size(); }
    void first() { m_pos = 0; }
    void next() { ++m_pos; }
    void seek(int row) { m_pos = row; }
    int position() const { return m_pos; }

    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& column) const;
    QVariant value(int row, int column) const;
    QVariant value(const QString& column) const; // current row
    qint64 intField(const QString& column) const;
    QString textField(const QString& column) const;

private:
    void run(bool keepRows);

    DbConnection& m_conn;
    QString m_name;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_active = false;
};
