#include "datastore/drawlogstore.h"

#include "datastore/dbsession.h"
#include "datastore/transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString jsonText(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

DrawLogEntry entryOf(const Query& q) {
    DrawLogEntry e;
    e.seq = q.intField(QStringLiteral("seq"));
    e.at = q.textField(QStringLiteral("at"));
    e.event = q.textField(QStringLiteral("event"));
    e.prize = q.textField(QStringLiteral("prize"));
    e.tpid = q.intField(QStringLiteral("tpid"));
    e.name = q.textField(QStringLiteral("name"));
    e.eligible = q.intField(QStringLiteral("eligible"));
    e.eligibleSha256 = q.textField(QStringLiteral("eligible_sha256"));
    e.detail = q.textField(QStringLiteral("detail"));
    e.program = q.textField(QStringLiteral("program"));
    e.prev = q.textField(QStringLiteral("prev"));
    e.hash = q.textField(QStringLiteral("hash"));
    return e;
}

} // namespace

QVector<DrawLogEntry> DrawLogStore::entries() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from vanteo_drawlog order by seq "));
    q.open();
    QVector<DrawLogEntry> list;
    list.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next())
        list.push_back(entryOf(q));
    q.close();
    return list;
}

const QStringList& DrawLogStore::guardNames() {
    static const QStringList names = {QStringLiteral("vanteo_drawlog_kept_update"),
                                      QStringLiteral("vanteo_drawlog_kept_delete")};
    return names;
}

QStringList DrawLogStore::missingGuards() {
    // What each guard's statement must say, spaces aside: when it fires and
    // that it aborts.
    static const QStringList kinds = {QStringLiteral("beforeupdateonvanteo_drawlog"),
                                      QStringLiteral("beforedeleteonvanteo_drawlog")};
    QStringList missing;
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select sql from sqlite_master where type='trigger' and name= :name"));
    for (int i = 0; i < guardNames().size(); ++i) {
        q.setParam(QStringLiteral("name"), guardNames()[i]);
        q.open();
        QString sql = q.isEmpty() ? QString() : q.textField(QStringLiteral("sql")).toLower();
        q.close();
        sql.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')).remove(QLatin1Char('\t'));
        if (!sql.contains(kinds[i]) || !sql.contains(QStringLiteral("raise(abort,")))
            missing << guardNames()[i];
    }
    return missing;
}

DrawLogEntry DrawLogStore::last() {
    Query q = statement(m_db);
    // Only what follows it needs: a clear's entry holds every result it took.
    q.setSql(QStringLiteral("select seq, hash from vanteo_drawlog order by seq desc limit 1"));
    q.open();
    DrawLogEntry e;
    e.hash = DrawLogEntry::kNoHash;
    if (!q.isEmpty()) {
        e.seq = q.intField(QStringLiteral("seq"));
        e.hash = q.textField(QStringLiteral("hash"));
    }
    q.close();
    return e;
}

void DrawLogStore::append(DrawLogEntry e) {
    Transaction tx(m_db);
    const DrawLogEntry tail = last();
    e.seq = tail.seq + 1;
    e.prev = tail.hash;
    e.at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    e.program = QCoreApplication::applicationName();
    if (e.detail.isEmpty())
        e.detail = QStringLiteral("{}");
    e.hash = e.computeHash();
    Query q = statement(m_db);
    q.setSql(QStringLiteral(
        "insert into vanteo_drawlog(seq,at,event,prize,tpid,name,eligible,eligible_sha256,"
        "detail,program,prev,hash) values(:seq,:at,:event,:prize,:tpid,:name,:eligible,"
        ":sha,:detail,:program,:prev,:hash)"));
    q.setParam(QStringLiteral("seq"), e.seq);
    q.setParam(QStringLiteral("at"), e.at);
    q.setParam(QStringLiteral("event"), e.event);
    q.setParam(QStringLiteral("prize"), e.prize);
    q.setParam(QStringLiteral("tpid"), e.tpid);
    q.setParam(QStringLiteral("name"), e.name);
    q.setParam(QStringLiteral("eligible"), e.eligible);
    q.setParam(QStringLiteral("sha"), e.eligibleSha256);
    q.setParam(QStringLiteral("detail"), e.detail);
    q.setParam(QStringLiteral("program"), e.program);
    q.setParam(QStringLiteral("prev"), e.prev);
    q.setParam(QStringLiteral("hash"), e.hash);
    q.execSql();
    tx.commit();
}

namespace {

QJsonArray recordsJson(const QVector<WinnerRow>& rows) {
    QJsonArray records;
    for (const WinnerRow& r : rows)
        records.append(QJsonObject{{DrawLogKeys::kRecord, r.iid},
                                   {DrawLogKeys::kPrize, r.mc},
                                   {DrawLogKeys::kName, r.xm},
                                   {DrawLogKeys::kPhoto, r.pzpath},
                                   {DrawLogKeys::kGoods, r.zxnr}});
    return records;
}

QJsonArray progressJson(const QVector<ProgressRow>& rows) {
    QJsonArray progress;
    for (const ProgressRow& p : rows)
        progress.append(QJsonArray{p.mc, p.yjlrs, p.wcbz});
    return progress;
}

} // namespace

void DrawLogStore::appendBegin() {
    DrawLogEntry e;
    e.event = DrawLogEvents::kBegin;
    e.detail = jsonText({{DrawLogKeys::kRecords, recordsJson(WinnerStore(m_db).records())},
                         {DrawLogKeys::kProgress, progressJson(PrizeStore(m_db).progressRows())}});
    append(e);
}

void DrawLogStore::appendStart(const QString& prize, const QVector<qint64>& numbers,
                               qint64 highest) {
    DrawLogEntry e;
    e.event = DrawLogEvents::kStart;
    e.prize = prize;
    e.eligible = numbers.size();
    e.eligibleSha256 = DrawLogEntry::numbersDigest(numbers);
    e.detail = jsonText({{DrawLogKeys::kHighest, highest}});
    append(e);
}

void DrawLogStore::appendWinner(const PrizeDraw& prize, const PhotoRef& photo, qint64 record) {
    DrawLogEntry e;
    e.event = DrawLogEvents::kWinner;
    e.prize = prize.mc;
    e.tpid = photo.tpid;
    e.name = photo.xm;
    e.detail = jsonText({{DrawLogKeys::kRecord, record},
                         {DrawLogKeys::kPhoto, photo.pzpath},
                         {DrawLogKeys::kGoods, prize.zxnr},
                         {DrawLogKeys::kWinners, prize.winners}});
    append(e);
}

void DrawLogStore::appendVoid(const WinnerRow& row) {
    DrawLogEntry e;
    e.event = DrawLogEvents::kVoid;
    e.prize = row.mc;
    e.name = row.xm;
    e.detail = jsonText({{DrawLogKeys::kRecord, row.iid}});
    append(e);
}

void DrawLogStore::appendReset(const QString& event, const ClearedResults& before) {
    DrawLogEntry e;
    e.event = event;
    e.detail = jsonText({{DrawLogKeys::kRecords, recordsJson(before.records)},
                         {DrawLogKeys::kProgress, progressJson(before.progress)},
                         {DrawLogKeys::kWon, QJsonArray::fromStringList(before.wonPhotos)}});
    append(e);
}

void DrawLogStore::appendRestore(qint64 undoes, qint64 records) {
    DrawLogEntry e;
    e.event = DrawLogEvents::kRestore;
    e.detail = jsonText({{DrawLogKeys::kUndoes, undoes}, {DrawLogKeys::kRecords, records}});
    append(e);
}

std::optional<ClearedResults> DrawLogStore::lastClear() {
    // The newest entry that may have changed results (a press changes none):
    // a clear, or the results changed since (or the roster went with them).
    Query q = statement(m_db);
    q.setSql(QStringLiteral(
        "select * from vanteo_drawlog where event <> :start order by seq desc limit 1"));
    q.setParam(QStringLiteral("start"), DrawLogEvents::kStart);
    q.open();
    q.first();
    if (q.eof())
        return std::nullopt;
    const DrawLogEntry last = entryOf(q);
    q.close();
    if (last.event != DrawLogEvents::kReset)
        return std::nullopt;
    const QJsonObject detail = QJsonDocument::fromJson(last.detail.toUtf8()).object();
    if (!detail.contains(DrawLogKeys::kRecords))
        return std::nullopt; // a clear logged before clears could be undone
    ClearedResults c;
    c.seq = last.seq;
    for (const QJsonValue& v : detail.value(DrawLogKeys::kRecords).toArray()) {
        const QJsonObject r = v.toObject();
        c.records.push_back(
            {r.value(DrawLogKeys::kRecord).toInteger(), r.value(DrawLogKeys::kPrize).toString(),
             r.value(DrawLogKeys::kName).toString(), r.value(DrawLogKeys::kPhoto).toString(),
             r.value(DrawLogKeys::kGoods).toString(), 0});
    }
    for (const QJsonValue& v : detail.value(DrawLogKeys::kProgress).toArray()) {
        const QJsonArray p = v.toArray();
        c.progress.push_back({p.at(0).toString(), p.at(1).toInteger(), p.at(2).toString()});
    }
    for (const QJsonValue& v : detail.value(DrawLogKeys::kWon).toArray())
        c.wonPhotos << v.toString();
    return c;
}

void DrawLogStore::appendPrizes(const QVector<PrizeDef>& prizes, const QString& removed,
                                const QStringList& renamed) {
    QJsonArray list;
    for (const PrizeDef& p : prizes)
        list.append(QJsonArray{p.mc, p.rs, p.zxnr});
    QJsonObject detail{{DrawLogKeys::kPrizes, list}};
    if (!removed.isEmpty())
        detail.insert(DrawLogKeys::kRemoved, removed);
    if (renamed.size() == 2)
        detail.insert(DrawLogKeys::kRenamed, QJsonArray::fromStringList(renamed));
    DrawLogEntry e;
    e.event = DrawLogEvents::kPrizes;
    e.prize = removed;
    e.detail = jsonText(detail);
    append(e);
}

void DrawLogStore::beginNewLog(DbSession& db) {
    DrawLogStore(db).appendBegin();
}
