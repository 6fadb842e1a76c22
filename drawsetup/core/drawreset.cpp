#include "drawsetup/core/drawreset.h"

#include "datastore/clearedresults.h"
#include "datastore/winnerstore.h"

namespace DrawReset {

QString Question(qint64 winnerRecords) {
    return kQuestion +
           QStringLiteral("\n共 %1 条中奖记录将被清除，奖项和人员名单保留。").arg(winnerRecords) +
           QLatin1Char('\n') + kClearCanBeUndone;
}

QString Run(DbSession& db, const std::function<bool(const QString&)>& ask) {
    if (!ask(Question(WinnerStore(db).recordCount())))
        return QString();
    WinnerStore(db).resetResults();
    return kDone;
}

} // namespace DrawReset
