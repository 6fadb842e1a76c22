#include "drawsetup/core/prizesettings.h"

#include "datastore/dberror.h"
#include "datastore/winnerstore.h"
#include "drawsetup/core/prizetables.h"
#include "drawsetup/core/setuplog.h"

void PrizeSettings::load() {
    m_list.clear();
    try {
        m_list = LoadPrizeList(m_db);
    } catch (const DbError& e) {
        qCWarning(lcSetup) << "prize list not loaded:" << e.message();
    }
}

QString PrizeSettings::add(const PrizeEntry& entry) {
    const QString refused = PrizeInputError(entry);
    if (!refused.isEmpty())
        return refused;
    if (PrizeNameStored(m_db, entry.caption))
        return PrizeTexts::kDuplicate;
    PrizeList next = m_list;
    next.push_back(entry);
    RewritePrizeTables(m_db, next);
    m_list = next;
    return QString();
}

QString PrizeSettings::update(int index, const PrizeEntry& entry) {
    if (index < 0 || index >= m_list.size())
        return PrizeTexts::kNoneSelected;
    const QString refused = PrizeInputError(entry);
    if (!refused.isEmpty())
        return refused;
    const QString oldMc = m_list[index].caption;
    const bool renamed = entry.caption != oldMc;
    if (renamed && PrizeNameStored(m_db, entry.caption))
        return PrizeTexts::kDuplicate;
    PrizeList next = m_list;
    next[index] = entry;
    if (renamed)
        RenamePrizeAndRewrite(m_db, oldMc, entry.caption, next);
    else
        RewritePrizeTables(m_db, next);
    m_list = next;
    return QString();
}

QString PrizeSettings::removeQuestion(int index) {
    if (index < 0 || index >= m_list.size())
        return QString();
    const QString mc = m_list[index].caption;
    const qint64 records = WinnerStore(m_db).recordCount(mc);
    QString q = QStringLiteral("您确定要删除奖项“%1”吗？").arg(mc);
    if (records > 0)
        q += QStringLiteral("\n它的 %1 条中奖记录也将一起删除。").arg(records);
    return q;
}

QString PrizeSettings::warningFor(const PrizeEntry& entry) {
    return PrizeCountValue(entry.count) == 0 ? PrizeTexts::kNoWinners : QString();
}

void PrizeSettings::remove(int index) {
    if (index < 0 || index >= m_list.size()) {
        RewritePrizeTables(m_db, m_list);
        return;
    }
    PrizeList next = m_list;
    const QString mc = next.takeAt(index).caption;
    RemovePrizeAndRewrite(m_db, mc, next);
    m_list = next;
}

int PrizeSettings::move(int index, MoveDirection direction) {
    PrizeList next = m_list;
    const int moved = MovePrizeItem(next, index, direction);
    RewritePrizeTables(m_db, next);
    m_list = next;
    return moved;
}
