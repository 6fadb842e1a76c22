#pragma once

#include <QTableView>
#include <QVector>

class KeyedTableModel;

// A read-only grid over store rows (the roster, the playlist) that shows only
// the fields it is given, in that order, with centred titles.
class RosterGrid : public QTableView {
    Q_OBJECT
public:
    struct Field {
        QString name;
        QString title;
        int width;
    };

    RosterGrid(KeyedTableModel* model, const QVector<Field>& fields, QWidget* parent = nullptr);

private:
    void applyFields();

    KeyedTableModel* m_model;
    QVector<Field> m_fields;
};
