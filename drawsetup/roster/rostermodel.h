#pragma once

#include "datastore/rosterstore.h"
#include "datastore/rowtablemodel.h"

// The roster grids' rows: every column of a roster row, by its name.
class RosterModel : public RowTableModel<RosterRow> {
public:
    explicit RosterModel(QObject* parent = nullptr);
};
