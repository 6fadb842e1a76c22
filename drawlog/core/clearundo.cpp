#include "drawlog/core/clearundo.h"

#include "datastore/clearedresults.h"
#include "datastore/winnerstore.h"

namespace ClearUndo {

QString Question(qint64 records) {
    return QStringLiteral("要恢复最近一次清除的 %1 条中奖记录吗？").arg(records);
}

QString Done(qint64 records) {
    return QStringLiteral("已恢复 %1 条中奖记录。").arg(records);
}

QString Run(DbSession& db, const std::function<bool(const QString&)>& ask) {
    const std::optional<ClearedResults> cleared = WinnerStore(db).lastClear();
    if (!cleared)
        return kNothing;
    if (!ask(Question(cleared->records.size())))
        return QString();
    const qint64 restored = WinnerStore(db).restoreLastClear();
    return restored < 0 ? kNothing : Done(restored);
}

} // namespace ClearUndo
