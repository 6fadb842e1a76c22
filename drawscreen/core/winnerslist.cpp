/*
 * Implements the winners list's operations as thin calls into WinnerStore and PrizeStore, building
 * a fresh store on the shared session for each call. Its own logic is limited to mapping the
 * all-prizes choice to no prize and ordering the filter choices.
 */
#include "drawscreen/core/winnerslist.h"

#include "datastore/prizestore.h"

const QString WinnersList::kAllPrizes = QStringLiteral("所有");
const QString WinnersList::kChooseFirst = QStringLiteral("请您先选择！");
const QString WinnersList::kVoidDone = QStringLiteral("作废成功！");
const QString WinnersList::kClearQuestion = QStringLiteral("您确定要清除以前的抽奖记录吗？");
const QString WinnersList::kClearDone = QStringLiteral("清除成功，先要退出程序，再进入本程序！");

QString WinnersList::voidQuestion(const QString& xm) {
    return QStringLiteral("您确定要删除中奖姓名为 ") + xm + QStringLiteral(" 的记录吗？");
}

WinnersList::WinnersList(DbSession& db) : m_db(db) {
}

// Any other text, even an empty one, is passed on as a prize name.
std::optional<QString> WinnersList::prizeOf(const QString& filter) {
    return filter == kAllPrizes ? std::nullopt : std::optional<QString>(filter);
}

QVector<WinnerRow> WinnersList::show(const QString& filter) {
    return WinnerStore(m_db).list(prizeOf(filter));
}

QStringList WinnersList::prizeFilters() {
    // In drawing order, then prizes no longer set up that still have records.
    const QStringList withWinners = WinnerStore(m_db).prizesWithWinners();
    QStringList filters{kAllPrizes};
    // Set-up prizes come first in progressRows order, skipping those without winners and any
    // duplicates; prizes A and B set up, winners only in B and in a removed C, give 所有, B, C.
    for (const ProgressRow& p : PrizeStore(m_db).progressRows())
        if (withWinners.contains(p.mc) && !filters.contains(p.mc))
            filters << p.mc;
    for (const QString& mc : withWinners)
        if (!filters.contains(mc))
            filters << mc;
    return filters;
}

bool WinnersList::voidWinner(qint64 iid) {
    return WinnerStore(m_db).voidWinner(iid);
}

void WinnersList::clearAll() {
    WinnerStore(m_db).resetResults();
}

bool WinnersList::hasUnfinishedPrize() {
    return PrizeStore(m_db).hasUnfinished();
}
