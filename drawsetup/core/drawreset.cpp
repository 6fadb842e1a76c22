#include "drawsetup/core/drawreset.h"

#include "datastore/results.h"

namespace DrawReset {

QString Run(Tdbhouse& db, const std::function<bool(const QString&)>& ask) {
    if (!ask(kQuestion))
        return QString();
    ResetDrawResults(db);
    return kDone;
}

} // namespace DrawReset
