#include "drawsetup/roster/rostermodel.h"

namespace {

using Column = RowTableModel<RosterRow>::Column;

Column column(const char* key, QVariant (*value)(const RosterRow&)) {
    const QString k = QLatin1String(key);
    return {k, k, value};
}

} // namespace

RosterModel::RosterModel(QObject* parent)
    : RowTableModel<RosterRow>(
          {column("iid", [](const RosterRow& r) { return QVariant(r.iid); }),
           column("tpid", [](const RosterRow& r) { return QVariant(r.tpid); }),
           column("pzpath", [](const RosterRow& r) { return QVariant(r.pzpath); }),
           column("xm", [](const RosterRow& r) { return QVariant(r.xm); }),
           column("rq", [](const RosterRow& r) { return QVariant(r.rq.toString(Qt::ISODate)); }),
           column("pdxm", [](const RosterRow& r) { return QVariant(r.pdxm); }),
           column("zjbz", [](const RosterRow& r) { return QVariant(r.zjbz); })},
          parent) {
}
