#include "datastore/querymodel.h"

#include "datastore/query.h"

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {
}

void QueryModel::reload(const Query& query) {
    beginResetModel();
    m_columns = query.columns();
    m_rows.clear();
    m_rows.reserve(query.rowCount());
    for (int r = 0; r < query.rowCount(); ++r) {
        QVector<QVariant> row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = query.value(r, c);
        m_rows.push_back(std::move(row));
    }
    endResetModel();
}

void QueryModel::clear() {
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    endResetModel();
}

void QueryModel::setHeader(const QString& column, const QString& caption) {
    m_captions.insert(column.toLower(), caption);
    const int c = columnIndex(column);
    if (c >= 0)
        emit headerDataChanged(Qt::Horizontal, c, c);
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_rows.value(index.row()).value(index.column());
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString col = m_columns.value(section);
    return m_captions.value(col.toLower(), col);
}

int QueryModel::columnIndex(const QString& column) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant QueryModel::value(int row, const QString& column) const {
    return m_rows.value(row).value(columnIndex(column));
}
