#include "drawsetup/core/prizetables.h"

#include "datastore/dberror.h"
#include "datastore/prizestore.h"

#include <algorithm>

namespace {

// Every count is checked before anything is written.
QVector<PrizeDef> checkedDefinitions(const PrizeList& list) {
    QVector<PrizeDef> prizes;
    prizes.reserve(list.size());
    for (const PrizeEntry& e : list) {
        const std::optional<qint32> count = PrizeCountValue(e.count);
        if (!count)
            throw DbError(PrizeTexts::kCountInvalid);
        prizes.push_back(
            {e.caption, *count, e.goods, std::clamp(e.perPress, 1, PrizeDef::kMaxPerPress)});
    }
    return prizes;
}

} // namespace

PrizeList LoadPrizeList(DbSession& db) {
    PrizeList list;
    for (const PrizeDef& p : PrizeStore(db).definitions())
        list.push_back({p.mc, QString::number(p.rs), p.zxnr, p.perPress});
    return list;
}

bool PrizeNameStored(DbSession& db, const QString& mc) {
    return PrizeStore(db).nameStored(mc);
}

void RewritePrizeTables(DbSession& db, const PrizeList& list) {
    PrizeStore(db).rewrite(checkedDefinitions(list));
}

void RemovePrizeAndRewrite(DbSession& db, const QString& deletedMc, const PrizeList& remaining) {
    PrizeStore(db).removeAndRewrite(deletedMc, checkedDefinitions(remaining));
}

void RenamePrizeAndRewrite(DbSession& db, const QString& oldMc, const QString& newMc,
                           const PrizeList& list) {
    PrizeStore(db).renameAndRewrite(oldMc, newMc, checkedDefinitions(list));
}
