#include "drawsetup/core/prizelist.h"

#include "datastore/prizestore.h"

#include <limits>

std::optional<qint32> PrizeCountValue(const QString& text) {
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

QString PrizeInputError(const PrizeEntry& entry) {
    if (entry.caption.isEmpty())
        return PrizeTexts::kNameEmpty;
    if (entry.count.isEmpty())
        return PrizeTexts::kCountEmpty;
    if (entry.goods.isEmpty())
        return PrizeTexts::kGoodsEmpty;
    const std::optional<qint32> count = PrizeCountValue(entry.count);
    if (!count || *count > PrizeTexts::kMaxWinners)
        return PrizeTexts::kCountInvalid;
    if (entry.perPress < 1 || entry.perPress > PrizeDef::kMaxPerPress)
        return PrizeTexts::kPerPressRange;
    if (entry.perPress > 1 && entry.perPress > *count)
        return PrizeTexts::kPerPressOverCount;
    return QString();
}

int MovePrizeItem(PrizeList& list, int index, MoveDirection direction) {
    if (index < 0 || index >= list.size())
        return index;
    const int target = direction == MoveDirection::Up ? index - 1 : index + 1;
    if (target < 0 || target >= list.size())
        return index;
    list.move(index, target);
    return target;
}
