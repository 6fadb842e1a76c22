#include "drawlog/core/winnersheet.h"

#include "datastore/drawlogstore.h"
#include "datastore/lookstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "datastore/winnerstore.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Drawn {
    qint64 tpid = 0;
    QDateTime at;
};

// When and which photo number each record was drawn with, from the log.
QHash<qint64, Drawn> drawnByRecord(const QVector<DrawLogEntry>& entries) {
    QHash<qint64, Drawn> map;
    for (const DrawLogEntry& e : entries) {
        if (e.event != DrawLogEvents::kWinner)
            continue;
        const QJsonObject detail = QJsonDocument::fromJson(e.detail.toUtf8()).object();
        const qint64 record = detail.value(DrawLogKeys::kRecord).toInteger();
        map.insert(record, {e.tpid, QDateTime::fromString(e.at, Qt::ISODateWithMs).toLocalTime()});
    }
    return map;
}

} // namespace

WinnerSheet WinnerSheet::load(DbSession& db) {
    WinnerSheet sheet;
    Transaction tx(db);
    sheet.made = QDateTime::currentDateTime();
    sheet.log = DrawLogCheck::run(db);
    if (const std::optional<Look> look = LookStore(db).load())
        sheet.title = look->btmc;
    const QHash<qint64, Drawn> drawn = drawnByRecord(DrawLogStore(db).entries());
    const QVector<WinnerRow> records = WinnerStore(db).records();
    QHash<QString, qint64> numberOfPath; // for winners from before the log
    for (const RosterRow& r : RosterStore(db).list())
        numberOfPath.insert(r.pzpath, r.tpid);
    QStringList order;
    for (const PrizeDef& p : PrizeStore(db).definitions())
        if (!order.contains(p.mc))
            order << p.mc;
    tx.commit();
    for (const WinnerRow& r : records)
        if (!order.contains(r.mc))
            order << r.mc; // a prize no longer defined still shows its winners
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

QStringList WinnerSheet::cells(const SheetWinner& w) {
    return {w.prize,
            QString::number(w.place),
            w.tpid > 0 ? QString::number(w.tpid) : QString(),
            w.name,
            w.goods,
            timeText(w.at)};
}

QString WinnerSheet::headCaption() {
    return QStringLiteral("抽奖记录校验码");
}

QString WinnerSheet::logNote() const {
    return log.ok ? QStringLiteral("共 %1 条记录，校验通过").arg(log.entries) : log.summary();
}

QString WinnerSheet::timeText(const QDateTime& at) {
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}
