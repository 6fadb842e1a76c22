#pragma once

#include <QString>
#include <functional>

class DbSession;

namespace DrawReset {

inline const QString kQuestion = QStringLiteral("您确定要清除以前的抽奖记录吗？");
// kQuestion, followed by how many winner records go.
QString Question(qint64 winnerRecords);
inline const QString kDone = QStringLiteral("清除成功，可以进行抽奖了！");

// Asks Question(the number of winner records); on Yes clears every draw result in one transaction
// (winner records, prize progress, winner marks; prizes, roster and settings stay) and returns
// kDone. Returns an empty text when the answer was No. Throws DbError.
QString Run(DbSession& db, const std::function<bool(const QString&)>& ask);

} // namespace DrawReset
