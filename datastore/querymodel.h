#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class Query;

// Read-only table model holding a snapshot of an open Query, for the grids.
// reload() takes the query's current rows again.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);

    void reload(const Query& query);
    void clear();
    void setHeader(const QString& column, const QString& caption);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    int columnIndex(const QString& column) const;
    QVariant value(int row, const QString& column) const;

private:
    QStringList m_columns;
    QHash<QString, QString> m_captions;
    QVector<QVector<QVariant>> m_rows;
};
