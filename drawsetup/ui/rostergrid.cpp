/*
 * Sets up a read-only table view that selects one whole row at a time. When it is built, and again
 * after every model reset, it hides all model columns and then shows only the listed fields, each
 * moved to its place in the list, with its caption and width.
 */
#include "drawsetup/ui/rostergrid.h"

#include "datastore/rowtablemodel.h"

#include <QHeaderView>

RosterGrid::RosterGrid(KeyedTableModel* model, const QVector<Field>& fields, QWidget* parent)
    : QTableView(parent), m_model(model), m_fields(fields) {
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultSectionSize(20);
    connect(model, &QAbstractItemModel::modelReset, this, &RosterGrid::applyFields);
    applyFields();
}

// The loop index i is the visual position. With fields {tpid, xm, pzpath}, tpid goes to position 0
// and xm to position 1. A field the model lacks is skipped, and the hidden columns take up the
// remaining positions.
void RosterGrid::applyFields() {
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnHidden(c, true);
    for (int i = 0; i < m_fields.size(); ++i) {
        const int c = m_model->columnIndex(m_fields[i].name);
        if (c < 0)
            continue;
        m_model->setCaption(m_fields[i].name, m_fields[i].title);
        setColumnHidden(c, false);
        header->moveSection(header->visualIndex(c), i);
        setColumnWidth(c, m_fields[i].width);
    }
}
