#pragma once

#include <QTableView>
#include <QVector>

class QueryModel;

// A read-only grid over the roster rows that shows only its designed fields,
// with centred titles, in the order given.
class RosterGrid : public QTableView {
    Q_OBJECT
public:
    struct Field {
        QString name;
        QString title;
        int width;
    };

    RosterGrid(QueryModel* model, const QVector<Field>& fields, QWidget* parent = nullptr);

private:
    void applyFields();

    QueryModel* m_model;
    QVector<Field> m_fields;
};
