#pragma once

#include <QtGlobal>

// A reading that differs from an earlier one when a commit may have changed
// the database since: another connection's (SQLite's data version) or this
// connection's own (its count of changed rows). Equal readings mean nothing
// was committed in between; unequal ones only that something may have been.
struct DataStamp {
    qint64 others = -1;
    qint64 own = -1;
    bool isValid() const { return others >= 0; }
    bool operator==(const DataStamp& o) const { return others == o.others && own == o.own; }
    bool operator!=(const DataStamp& o) const { return !(*this == o); }
};
