#include "drawsetup/core/drawreset.h"

#include "datastore/winnerstore.h"

namespace DrawReset {

QString Run(Tdbhouse& db, const std::function<bool(const QString&)>& ask) {
    if (!ask(kQuestion))
        return QString();
    WinnerStore(db).resetResults();
    return kDone;
}

} // namespace DrawReset
