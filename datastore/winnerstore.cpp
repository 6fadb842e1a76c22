#include "datastore/winnerstore.h"

#include "datastore/clearedresults.h"
#include "datastore/dbsession.h"
#include "datastore/drawlogstore.h"
#include "datastore/transaction.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {

// The rows of an open select on cjjlmxb; closes it.
QVector<WinnerRow> winnerRows(Query& q) {
    QVector<WinnerRow> rows;
    rows.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.intField(QStringLiteral("iid")), q.textField(QStringLiteral("mc")),
                        q.textField(QStringLiteral("xm")), q.textField(QStringLiteral("pzpath")),
                        q.textField(QStringLiteral("zxnr")), q.intField(QStringLiteral("pxid"))});
    q.close();
    return rows;
}

} // namespace

WinnerStore::Recorded WinnerStore::record(const PrizeDraw& prize, qint64 tpid, PhotoRef* winner) {
    Transaction tx(m_db);
    // Only a photo that has not won yet can win: the other program may have
    // changed the roster since this draw started.
    Query up = statement(m_db);
    up.setSql(
        QStringLiteral("update pztpb set zjbz= :zjbz where tpid= :tpid and zjbz= :eligible "));
    up.setParam(QStringLiteral("zjbz"), QStringLiteral("Y"));
    up.setParam(QStringLiteral("tpid"), tpid);
    up.setParam(QStringLiteral("eligible"), QStringLiteral("N"));
    if (up.execSql() < 1)
        return Recorded::AlreadyWon; // rolled back
    up.setSql(QStringLiteral("select * from pztpb where tpid= :tpid "));
    up.setParam(QStringLiteral("tpid"), tpid);
    up.open();
    const PhotoRef photo{tpid, up.textField(QStringLiteral("xm")),
                         up.textField(QStringLiteral("pzpath"))};
    up.close();
    Query z = statement(m_db);
    z.setSql(
        QStringLiteral("insert into cjjlmxb(mc,xm,pzpath,zxnr) values(:mc,:xm,:pzpath,:zxnr)"));
    z.setParam(QStringLiteral("mc"), prize.mc);
    z.setParam(QStringLiteral("xm"), photo.xm);
    z.setParam(QStringLiteral("pzpath"), photo.pzpath);
    z.setParam(QStringLiteral("zxnr"), prize.zxnr);
    z.execSql();
    const qint64 record = m_db.connection.lastInsertId();
    z.setSql(
        QStringLiteral("update cjjlmxb set pxid=(select count(*) from cjjlmxb) where iid= :iid "));
    z.setParam(QStringLiteral("iid"), record);
    z.execSql();
    z.setSql(QStringLiteral("update cjjlb set yjlrs=yjlrs+ :yjlrs  where mc= :mc  "));
    z.setParam(QStringLiteral("yjlrs"), 1);
    z.setParam(QStringLiteral("mc"), prize.mc);
    if (z.execSql() < 1)
        return Recorded::PrizeChanged; // rolled back: no record of a prize not listed

    z.setSql(QStringLiteral("select * from cjjlb where mc= :mc "));
    z.setParam(QStringLiteral("mc"), prize.mc);
    const qint64 drawn = z.openScalar(QStringLiteral("yjlrs"));
    if (drawn >= prize.winners) {
        up.setSql(QStringLiteral("update cjjlb set wcbz= :wcbz where mc= :mc "));
        up.setParam(QStringLiteral("wcbz"), QStringLiteral("Y"));
        up.setParam(QStringLiteral("mc"), prize.mc);
        up.execSql();
    }
    DrawLogStore(m_db).appendWinner(prize, photo, record);
    tx.commit();
    if (winner)
        *winner = photo;
    return Recorded::Stored;
}

WinnerStore::Recorded WinnerStore::recordBatch(const PrizeDraw& prize, const QVector<qint64>& tpids,
                                               QVector<PhotoRef>* winners) {
    Transaction tx(m_db); // each record a savepoint of it: the batch lands whole
    QVector<PhotoRef> stored;
    stored.reserve(tpids.size());
    for (qint64 tpid : tpids) {
        PhotoRef photo;
        if (const Recorded r = record(prize, tpid, &photo); r != Recorded::Stored)
            return r; // rolled back, the ones before too
        stored << photo;
    }
    tx.commit();
    if (winners)
        *winners = stored;
    return Recorded::Stored;
}

void WinnerStore::renumberRows() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from cjjlmxb  order by iid "));
    q.open();
    QVector<qint64> stale; // keys whose number changes, in order
    QVector<qint64> numbers;
    qint64 pxid = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++pxid;
        const QVariant old = q.value(QStringLiteral("pxid"));
        if (old.isNull() || old.toLongLong() != pxid) {
            stale.append(q.intField(QStringLiteral("iid")));
            numbers.append(pxid);
        }
    }
    q.close();
    for (int i = 0; i < stale.size(); ++i) {
        q.setSql(QStringLiteral("update cjjlmxb set pxid= :pxid where iid= :iid "));
        q.setParam(QStringLiteral("pxid"), numbers[i]);
        q.setParam(QStringLiteral("iid"), stale[i]);
        q.execSql();
    }
    qCDebug(lcDb) << "renumbered" << pxid << "winner rows," << stale.size() << "changed";
}

QVector<WinnerRow> WinnerStore::list(const std::optional<QString>& prize) {
    Query q = statement(m_db);
    if (!prize) {
        q.setSql(QStringLiteral("select * from cjjlmxb order by iid "));
    } else {
        q.setSql(QStringLiteral("select * from cjjlmxb where mc= :mc  order by iid "));
        q.setParam(QStringLiteral("mc"), *prize);
    }
    q.open();
    QVector<WinnerRow> rows = winnerRows(q);
    qint64 number = 0;
    for (WinnerRow& row : rows)
        row.pxid = ++number;
    return rows;
}

QStringList WinnerStore::prizesWithWinners() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select distinct mc from cjjlmxb "));
    q.open();
    QStringList list;
    for (q.first(); !q.eof(); q.next())
        list.append(q.textField(QStringLiteral("mc")));
    q.close();
    return list;
}

QVector<WinnerRow> WinnerStore::records() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from cjjlmxb order by iid "));
    q.open();
    return winnerRows(q);
}

std::optional<WinnerRow> WinnerStore::lastRecord() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from cjjlmxb order by iid desc limit 1"));
    q.open();
    const QVector<WinnerRow> rows = winnerRows(q);
    return rows.isEmpty() ? std::nullopt : std::optional<WinnerRow>(rows.first());
}

qint64 WinnerStore::recordCount(const std::optional<QString>& prize) {
    Query q = statement(m_db);
    if (prize) {
        q.setSql(QStringLiteral("select count(*) as expr1001 from cjjlmxb where mc= :mc "));
        q.setParam(QStringLiteral("mc"), *prize);
    } else {
        q.setSql(QStringLiteral("select count(*) as expr1001 from cjjlmxb "));
    }
    return q.openScalar(QStringLiteral("expr1001"));
}

bool WinnerStore::voidWinner(qint64 iid) {
    Transaction tx(m_db);
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from cjjlmxb where iid= :iid "));
    q.setParam(QStringLiteral("iid"), iid);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    const WinnerRow row{iid,
                        q.textField(QStringLiteral("mc")),
                        q.textField(QStringLiteral("xm")),
                        q.textField(QStringLiteral("pzpath")),
                        q.textField(QStringLiteral("zxnr")),
                        q.intField(QStringLiteral("pxid"))};
    const QString& mc = row.mc;
    q.setSql(QStringLiteral("update cjjlb set wcbz= :wcbz where mc= :mc "));
    q.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    q.setParam(QStringLiteral("mc"), mc);
    q.execSql();
    q.setSql(QStringLiteral("update cjjlb set yjlrs=yjlrs+ :yjlrs  where mc= :mc  "));
    q.setParam(QStringLiteral("yjlrs"), -1);
    q.setParam(QStringLiteral("mc"), mc);
    q.execSql();
    // By the record's key: another winner of the same name keeps their prize.
    q.setSql(QStringLiteral("delete from  cjjlmxb   where iid= :iid  "));
    q.setParam(QStringLiteral("iid"), iid);
    q.execSql();
    renumberRows();
    DrawLogStore(m_db).appendVoid(row);
    tx.commit();
    return true;
}

void WinnerStore::resetResults(ResetCause cause) {
    Transaction tx(m_db);
    // What goes is kept in the log entry, so the clear can be taken back.
    ClearedResults before;
    before.records = records();
    before.progress = PrizeStore(m_db).progressRows();
    {
        Query won = statement(m_db);
        won.setSql(QStringLiteral("select pzpath from pztpb where zjbz= :zjbz order by tpid"));
        won.setParam(QStringLiteral("zjbz"), QStringLiteral("Y"));
        won.open();
        for (won.first(); !won.eof(); won.next())
            before.wonPhotos << won.textField(QStringLiteral("pzpath"));
    }
    Query q = statement(m_db);
    q.setSql(QStringLiteral("delete from cjjlmxb "));
    q.execSql();
    q.setSql(QStringLiteral("update cjjlb set yjlrs= :yjlrs,wcbz= :wcbz "));
    q.setParam(QStringLiteral("yjlrs"), 0);
    q.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    q.execSql();
    q.setSql(QStringLiteral("update pztpb set zjbz= :zjbz "));
    q.setParam(QStringLiteral("zjbz"), QStringLiteral("N"));
    q.execSql();
    DrawLogStore(m_db).appendReset(
        cause == ResetCause::RosterCleared ? DrawLogEvents::kClear : DrawLogEvents::kReset, before);
    tx.commit();
}

std::optional<ClearedResults> WinnerStore::lastClear() {
    return DrawLogStore(m_db).lastClear();
}

qint64 WinnerStore::restoreLastClear() {
    Transaction tx(m_db);
    const std::optional<ClearedResults> cleared = lastClear();
    if (!cleared)
        return -1;
    Query q = statement(m_db);
    for (const WinnerRow& r : cleared->records) {
        q.setSql(QStringLiteral("insert into cjjlmxb(iid,mc,xm,pzpath,zxnr) "
                                "values(:iid,:mc,:xm,:pzpath,:zxnr)"));
        q.setParam(QStringLiteral("iid"), r.iid);
        q.setParam(QStringLiteral("mc"), r.mc);
        q.setParam(QStringLiteral("xm"), r.xm);
        q.setParam(QStringLiteral("pzpath"), r.pzpath);
        q.setParam(QStringLiteral("zxnr"), r.zxnr);
        q.execSql();
    }
    for (const ProgressRow& p : cleared->progress) {
        q.setSql(QStringLiteral("update cjjlb set yjlrs= :yjlrs,wcbz= :wcbz where mc= :mc "));
        q.setParam(QStringLiteral("yjlrs"), p.yjlrs);
        q.setParam(QStringLiteral("wcbz"), p.wcbz);
        q.setParam(QStringLiteral("mc"), p.mc);
        q.execSql();
    }
    for (const QString& path : cleared->wonPhotos) {
        q.setSql(QStringLiteral("update pztpb set zjbz= :zjbz where pzpath= :pzpath "));
        q.setParam(QStringLiteral("zjbz"), QStringLiteral("Y"));
        q.setParam(QStringLiteral("pzpath"), path);
        q.execSql();
    }
    renumberRows();
    DrawLogStore(m_db).appendRestore(cleared->seq, cleared->records.size());
    tx.commit();
    return cleared->records.size();
}
