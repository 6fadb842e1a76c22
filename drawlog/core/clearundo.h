#pragma once

#include <QString>

#include <functional>

class DbSession;

// Taking back the last clear of the results ("恢复清除的中奖记录"), for the
// winners list, the draw screen and the settings program's reset page: the
// draw log kept what the clear took away.
namespace ClearUndo {

inline const QString kButton = QStringLiteral("恢复清除的中奖记录");
inline const QString kNothing =
    QStringLiteral("没有可以恢复的中奖记录：还没有清除过，或者清除之后已经抽过奖、作废过中奖人、"
                   "改过奖项或清空过人员名单。");
QString Question(qint64 records);
QString Done(qint64 records);

// Asks Question(n) when the last clear can be taken back and, on Yes, puts
// back its n records; returns what to tell the operator (kNothing, Done(n)),
// empty when the answer was No. Throws DbError.
QString Run(DbSession& db, const std::function<bool(const QString&)>& ask);

} // namespace ClearUndo
