/*
 * Gathers what an export shows inside one read transaction: the log check, the title, the log
 * entries, winner records, roster photo numbers and prize order. After the commit it orders
 * winners by prize definition order and numbers them per prize. Each winner takes its photo number
 * and time from the log's winner entry, or from the roster when there is none. Voided winners come
 * from following void, clear, restore and prize entries through the log. Static helpers give the
 * captions, cells and time format the sheet writers share.
 */
#include "drawlog/core/winnersheet.h"

#include "datastore/drawlogstore.h"
#include "datastore/lookstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "datastore/winnerstore.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Drawn {
    qint64 tpid = 0;
    QDateTime at;
};

// When and which photo number each record was drawn with, from the log.
QHash<qint64, Drawn> drawnByRecord(const QVector<DrawLogEntry>& entries) {
    // A later winner entry for the same record key overwrites an earlier one. Detail that does not
    // parse gives an empty object and record 0.
    QHash<qint64, Drawn> map;
    for (const DrawLogEntry& e : entries) {
        if (e.event != DrawLogEvents::kWinner)
            continue;
        const QJsonObject detail = QJsonDocument::fromJson(e.detail.toUtf8()).object();
        const qint64 record = detail.value(DrawLogKeys::kRecord).toInteger();
        // Log times are ISO text with milliseconds shown in local time; an unparsable time stays
        // invalid, and timeText prints it blank.
        map.insert(record, {e.tpid, QDateTime::fromString(e.at, Qt::ISODateWithMs).toLocalTime()});
    }
    return map;
}

QDateTime localTime(const QString& at) {
    return QDateTime::fromString(at, Qt::ISODateWithMs).toLocalTime();
}

// The voids that concern the results as they stand: a clear puts its voids
// aside, and taking the clear back brings them back.
QVector<SheetVoided> voidedOf(const QVector<DrawLogEntry>& entries) {
    // Voids since the last reset or clear are collected. Each clearing entry files them under its
    // seq and starts afresh, and a restore naming that seq puts the filed voids before the newer
    // ones; an unknown seq brings back nothing. A void whose record has no earlier winner entry
    // keeps photo number 0, no goods and no drawn time.
    QHash<qint64, const DrawLogEntry*> winnerOf; // winner entries by record
    QHash<qint64, QVector<SheetVoided>> cleared; // by the clearing entry
    QVector<SheetVoided> voided;
    for (const DrawLogEntry& e : entries) {
        const QJsonObject detail = QJsonDocument::fromJson(e.detail.toUtf8()).object();
        if (e.event == DrawLogEvents::kWinner) {
            winnerOf.insert(detail.value(DrawLogKeys::kRecord).toInteger(), &e);
        } else if (e.event == DrawLogEvents::kVoid) {
            SheetVoided v{e.prize, 0, e.name, QString(), QDateTime(), localTime(e.at)};
            if (const DrawLogEntry* w =
                    winnerOf.value(detail.value(DrawLogKeys::kRecord).toInteger())) {
                const QJsonObject won = QJsonDocument::fromJson(w->detail.toUtf8()).object();
                v.tpid = w->tpid;
                v.goods = won.value(DrawLogKeys::kGoods).toString();
                v.drawnAt = localTime(w->at);
            }
            voided.push_back(v);
        } else if (e.event == DrawLogEvents::kReset || e.event == DrawLogEvents::kClear) {
            cleared.insert(e.seq, voided);
            voided.clear();
        } else if (e.event == DrawLogEvents::kRestore) {
            voided = cleared.value(detail.value(DrawLogKeys::kUndoes).toInteger()) + voided;
        } else if (e.event == DrawLogEvents::kPrizes) {
            const QString removed = detail.value(DrawLogKeys::kRemoved).toString();
            if (!removed.isEmpty())
                voided.removeIf([&removed](const SheetVoided& v) { return v.prize == removed; });
            // A prize renamed with its records: its voids follow the new name.
            const QJsonArray renamed = detail.value(DrawLogKeys::kRenamed).toArray();
            if (renamed.size() == 2)
                for (SheetVoided& v : voided)
                    if (v.prize == renamed[0].toString())
                        v.prize = renamed[1].toString();
        }
    }
    return voided;
}

} // namespace

WinnerSheet WinnerSheet::load(DbSession& db) {
    WinnerSheet sheet;
    // One transaction, so the log check and the stored records describe the same moment.
    Transaction tx(db);
    sheet.made = QDateTime::currentDateTime();
    sheet.log = DrawLogCheck::run(db);
    if (const std::optional<Look> look = LookStore(db).load())
        sheet.title = look->btmc;
    const QVector<DrawLogEntry> entries = DrawLogStore(db).entries();
    const QHash<qint64, Drawn> drawn = drawnByRecord(entries);
    sheet.voided = voidedOf(entries);
    const QVector<WinnerRow> records = WinnerStore(db).records();
    // Photo numbers by photo path, for records that no winner entry in the log describes.
    QHash<QString, qint64> numberOfPath; // for winners from before the log
    for (const RosterRow& r : RosterStore(db).list())
        numberOfPath.insert(r.pzpath, r.tpid);
    // Prize names in definition order, each kept once.
    QStringList order;
    for (const PrizeDef& p : PrizeStore(db).definitions())
        if (!order.contains(p.mc))
            order << p.mc;
    // Nothing after this reads the database.
    tx.commit();
    for (const WinnerRow& r : records)
        if (!order.contains(r.mc))
            order << r.mc; // a prize no longer defined still shows its winners
    // Places count from 1 within each prize in the order records() returns: for records A, B, A,
    // prize A gets places 1 and 2.
    for (const QString& prize : order) {
        int place = 0;
        for (const WinnerRow& r : records) {
            if (r.mc != prize)
                continue;
            SheetWinner w;
            w.prize = r.mc;
            w.place = ++place;
            w.name = r.xm;
            w.goods = r.zxnr;
            w.photo = r.pzpath;
            const auto d = drawn.constFind(r.iid);
            // The log's number comes first. Otherwise the roster is looked up by path, and a path
            // it lacks gives 0, which cells() leaves blank.
            w.tpid = d != drawn.cend() ? d->tpid : numberOfPath.value(r.pzpath);
            if (d != drawn.cend())
                w.at = d->at;
            sheet.winners.push_back(w);
        }
    }
    return sheet;
}

QStringList WinnerSheet::columns() {
    return {QStringLiteral("奖项名称"), QStringLiteral("序号"),     QStringLiteral("照片编号"),
            QStringLiteral("中奖姓名"), QStringLiteral("奖品内容"), QStringLiteral("中奖时间")};
}

// A photo number of 0 or less and an unknown time give blank cells.
QStringList WinnerSheet::cells(const SheetWinner& w) {
    return {w.prize,
            QString::number(w.place),
            w.tpid > 0 ? QString::number(w.tpid) : QString(),
            w.name,
            w.goods,
            timeText(w.at)};
}

QString WinnerSheet::voidedCaption() {
    return QStringLiteral("已作废的中奖记录");
}

QStringList WinnerSheet::voidedColumns() {
    return {QStringLiteral("奖项名称"), QStringLiteral("照片编号"), QStringLiteral("中奖姓名"),
            QStringLiteral("奖品内容"), QStringLiteral("中奖时间"), QStringLiteral("作废时间")};
}

QStringList WinnerSheet::voidedCells(const SheetVoided& v) {
    return {v.prize,
            v.tpid > 0 ? QString::number(v.tpid) : QString(),
            v.name,
            v.goods,
            timeText(v.drawnAt),
            timeText(v.voidedAt)};
}

QString WinnerSheet::headCaption() {
    return QStringLiteral("抽奖记录校验码");
}

// A sound log shows its entry count; otherwise the report's summary says what is wrong.
QString WinnerSheet::logNote() const {
    return log.ok ? QStringLiteral("共 %1 条记录，校验通过").arg(log.entries) : log.summary();
}

// Fixed to-the-second format; an invalid time gives an empty string.
QString WinnerSheet::timeText(const QDateTime& at) {
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
