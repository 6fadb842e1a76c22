#pragma once

#include <QString>
#include <QVector>
#include <optional>

// One prize as the prize page lists it: name, number of winners as typed,
// goods, and how many winners a press draws.
struct PrizeEntry {
    QString caption;  // zxb.mc
    QString count;    // zxb.rs as decimal text
    QString goods;    // zxb.zxnr
    int perPress = 1; // vanteo_prize_options.per_press

    bool operator==(const PrizeEntry& o) const {
        return caption == o.caption && count == o.count && goods == o.goods &&
               perPress == o.perPress;
    }
};

// The prizes in drawing order, first prize first.
using PrizeList = QVector<PrizeEntry>;

enum class MoveDirection { Up, Down };

namespace PrizeTexts {
inline const QString kNameEmpty = QStringLiteral("奖项名称不能为空！");
inline const QString kCountEmpty = QStringLiteral("奖项人数不能为空！");
inline const QString kGoodsEmpty = QStringLiteral("奖品名称不能为空！");
inline constexpr qint32 kMaxWinners = 100000; // an entry's count; stored lists may hold more
inline const QString kCountInvalid = QStringLiteral("奖项人数必须是 0 到 100000 之间的整数！");
inline const QString kNoWinners =
    QStringLiteral("奖项人数为0：抽奖时会跳过这个奖项。如果要抽这个奖项，请设置奖项人数。");
inline const QString kPerPressCaption = QStringLiteral("每次抽取人数");
inline const QString kPerPressRange = QStringLiteral("每次抽取人数必须是 1 到 50 之间的整数！");
inline const QString kPerPressOverCount = QStringLiteral("每次抽取人数不能超过奖项人数！");
inline const QString kNoneSelected = QStringLiteral("请先在列表中选中要修改的奖项！");
inline const QString kDuplicate =
    QStringLiteral("存在相册的奖项名称,需要保存的话，先把以前的记录先删除,再保存！");
} // namespace PrizeTexts

// The number of winners of a count text: decimal digits only, at most
// 2147483647. Nothing for anything else (too many digits, signs, pasted text).
std::optional<qint32> PrizeCountValue(const QString& text);

// The first thing wrong with an entry to be added, in the order name, count,
// goods, then a count that is not a number of winners; empty when it is fine.
QString PrizeInputError(const PrizeEntry& entry);

// Moves the entry at index one place up or down and returns its new index.
// The first entry does not move up, the last not down, an index outside the
// list moves nothing; then the index comes back unchanged.
int MovePrizeItem(PrizeList& list, int index, MoveDirection direction);
