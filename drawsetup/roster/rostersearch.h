#pragma once

#include <QString>

class Tdbhouse;

// The statements the roster grids show, opened on the roster query pzcx.
namespace RosterSearch {

struct Fields {
    QString name; // the name begins with this text; empty matches every name
    QString from; // "yyyy-MM-dd", or empty for no lower bound
    QString to;   // "yyyy-MM-dd", or empty for no upper bound
};

// Opens pzcx on the rows matching the fields, in iid order; both date bounds
// include their whole day. A date field that is not a date leaves pzcx
// closed and returns false with the reason. Throws DbError.
bool Open(Tdbhouse& db, const Fields& fields, QString* error);

// Opens pzcx on the whole roster in iid order.
void OpenAll(Tdbhouse& db);

// Opens pzcx on the whole roster in number order.
void OpenByNumber(Tdbhouse& db);

// Runs pzcx's last statement again with its parameters (after a change).
void Reopen(Tdbhouse& db);

inline const QString kNothingFound = QStringLiteral("没有查询到您需要的数据！");

} // namespace RosterSearch
