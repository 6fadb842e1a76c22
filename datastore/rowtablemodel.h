#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <functional>

// A grid model whose columns are known by a key (a column name of the table
// the rows come from), so a grid can choose and caption the ones it shows.
class KeyedTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    virtual int columnIndex(const QString& key) const = 0;
    virtual void setCaption(const QString& key, const QString& caption) = 0;
    // Row r's value in the column `key`; nothing for a row or key that is not there.
    virtual QVariant value(int r, const QString& key) const = 0;
};

// A read-only grid model over rows of a store: each column has a key, a
// caption and how to show a row's value. setRows() replaces the rows.
template <class Row> class RowTableModel : public KeyedTableModel {
public:
    struct Column {
        QString key;
        QString caption;
        std::function<QVariant(const Row&)> value;
    };

    explicit RowTableModel(QVector<Column> columns, QObject* parent = nullptr)
        : KeyedTableModel(parent), m_columns(std::move(columns)) {}

    void setRows(QVector<Row> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QVector<Row>& rows() const { return m_rows; }
    const Row& row(int r) const { return m_rows.at(r); }
    bool hasRow(int r) const { return r >= 0 && r < m_rows.size(); }

    int columnIndex(const QString& key) const override {
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].key.compare(key, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    QVariant value(int r, const QString& key) const override {
        const int c = columnIndex(key);
        return hasRow(r) && c >= 0 ? m_columns[c].value(m_rows[r]) : QVariant();
    }
    void setCaption(const QString& key, const QString& caption) override {
        const int c = columnIndex(key);
        if (c >= 0 && m_columns[c].caption != caption) {
            m_columns[c].caption = caption;
            emit headerDataChanged(Qt::Horizontal, c, c);
        }
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_rows.size();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_columns.size();
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || !hasRow(index.row()) || index.column() >= m_columns.size() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return m_columns[index.column()].value(m_rows[index.row()]);
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Horizontal)
            return section >= 0 && section < m_columns.size() ? m_columns[section].caption
                                                              : QVariant();
        return section + 1;
    }

private:
    QVector<Column> m_columns;
    QVector<Row> m_rows;
};
