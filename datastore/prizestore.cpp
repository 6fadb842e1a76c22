#include "datastore/prizestore.h"

#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/drawlogstore.h"
#include "datastore/transaction.h"
#include "datastore/winnerstore.h"

#include <QHash>

#include <QLoggingCategory>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {

// Winners per press of every prize that has a row of options.
QHash<QString, int> perPressByName(DbSession& db) {
    Query q = statement(db);
    q.setSql(QStringLiteral("select mc, per_press from vanteo_prize_options"));
    q.open();
    QHash<QString, int> perPress;
    for (q.first(); !q.eof(); q.next())
        perPress.insert(q.textField(QStringLiteral("mc")),
                        int(std::clamp<qint64>(q.intField(QStringLiteral("per_press")), 1,
                                               PrizeDef::kMaxPerPress)));
    q.close();
    return perPress;
}

} // namespace

QVector<PrizeDef> PrizeStore::definitions() {
    const QHash<QString, int> perPress = perPressByName(m_db);
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from zxb order by iid "));
    q.open();
    QVector<PrizeDef> list;
    list.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next()) {
        const QString mc = q.textField(QStringLiteral("mc"));
        list.push_back({mc, q.intField(QStringLiteral("rs")), q.textField(QStringLiteral("zxnr")),
                        perPress.value(mc, 1)});
    }
    q.close();
    return list;
}

bool PrizeStore::nameStored(const QString& mc) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select count(*) as expr1001 from zxb where  mc= :mc "));
    q.setParam(QStringLiteral("mc"), mc);
    return q.openScalar(QStringLiteral("expr1001")) != 0;
}

qint64 PrizeStore::totalWinners() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select sum(rs) as expr1001 from zxb "));
    return q.openScalar(QStringLiteral("expr1001"));
}

bool PrizeStore::current(PrizeProgress* progress) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from cjjlb where wcbz= :wcbz order by iid "));
    q.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    q.open();
    QVector<PrizeProgress> open;
    for (q.first(); !q.eof(); q.next()) {
        PrizeProgress p;
        p.drawn = q.intField(QStringLiteral("yjlrs"));
        p.prize.mc = q.textField(QStringLiteral("mc"));
        open.push_back(p);
    }
    q.close();
    for (PrizeProgress& p : open) {
        q.setSql(QStringLiteral("select * from zxb where mc= :mc "));
        q.setParam(QStringLiteral("mc"), p.prize.mc);
        q.open();
        p.prize.winners = q.intField(QStringLiteral("rs"));
        p.prize.zxnr = q.textField(QStringLiteral("zxnr"));
        q.close();
        // A prize of no winners has nothing to draw: it counts as finished,
        // or it would hold up every prize after it.
        if (p.prize.winners <= 0)
            continue;
        q.setSql(QStringLiteral("select per_press from vanteo_prize_options where mc= :mc "));
        q.setParam(QStringLiteral("mc"), p.prize.mc);
        const qint64 perPress = q.openScalar(QStringLiteral("per_press"));
        p.prize.perPress = int(std::clamp<qint64>(perPress, 1, PrizeDef::kMaxPerPress));
        *progress = p;
        return true;
    }
    return false;
}

bool PrizeStore::hasUnfinished() {
    PrizeProgress p;
    return current(&p);
}

QVector<ProgressRow> PrizeStore::progressRows() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from cjjlb order by iid "));
    q.open();
    QVector<ProgressRow> rows;
    rows.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.textField(QStringLiteral("mc")), q.intField(QStringLiteral("yjlrs")),
                        q.textField(QStringLiteral("wcbz"))});
    q.close();
    return rows;
}

qint64 PrizeStore::winnerRecords(const QString& mc) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select count(*) as expr1001 from cjjlmxb where mc= :mc "));
    q.setParam(QStringLiteral("mc"), mc);
    return q.openScalar(QStringLiteral("expr1001"));
}

void PrizeStore::writeTables(const QVector<PrizeDef>& prizes) {
    struct Progress {
        qint64 drawn = 0;
        bool finished = false;
    };
    // Progress first: the winner records survive the rewrite, and so must
    // what they say about each prize.
    QHash<QString, Progress> progress;
    for (const PrizeDef& p : prizes) {
        if (progress.contains(p.mc))
            continue;
        Progress g;
        g.drawn = winnerRecords(p.mc);
        // A prize of no winners is never finished: the draw keeps drawing
        // for it, as it does after a reset.
        g.finished = p.rs > 0 && g.drawn >= p.rs;
        progress.insert(p.mc, g);
    }

    Query q = statement(m_db);
    q.setSql(QStringLiteral("delete from zxb "));
    q.execSql();
    q.setSql(QStringLiteral("delete from cjjlb "));
    q.execSql();
    // Options go with their prize: a prize no longer defined loses its row.
    q.setSql(QStringLiteral("delete from vanteo_prize_options"));
    q.execSql();
    for (const PrizeDef& p : prizes) {
        if (p.perPress <= 1)
            continue; // the default needs no row
        q.setSql(QStringLiteral("insert or replace into vanteo_prize_options(mc, per_press) "
                                "values(:mc, :per_press)"));
        q.setParam(QStringLiteral("mc"), p.mc);
        q.setParam(QStringLiteral("per_press"), std::min(p.perPress, PrizeDef::kMaxPerPress));
        q.execSql();
    }
    for (const PrizeDef& p : prizes) {
        Query ins = statement(m_db);
        ins.setSql(QStringLiteral("insert into zxb(mc,rs,zxnr) values(:mc,:rs,:zxnr)"));
        ins.setParam(QStringLiteral("mc"), p.mc);
        ins.setParam(QStringLiteral("rs"), p.rs);
        ins.setParam(QStringLiteral("zxnr"), p.zxnr);
        ins.execSql();

        Query cx = statement(m_db);
        cx.setSql(QStringLiteral("select count(*) as expr1001 from cjjlb where mc= :mc "));
        cx.setParam(QStringLiteral("mc"), p.mc);
        if (cx.openScalar(QStringLiteral("expr1001")) != 0)
            continue;
        const Progress g = progress.value(p.mc);
        Query up = statement(m_db);
        up.setSql(QStringLiteral("insert into cjjlb(mc,yjlrs,wcbz) values(:mc,:yjlrs,:wcbz )"));
        up.setParam(QStringLiteral("mc"), p.mc);
        up.setParam(QStringLiteral("yjlrs"), g.drawn);
        up.setParam(QStringLiteral("wcbz"), g.finished ? QStringLiteral("Y") : QStringLiteral("N"));
        up.execSql();
    }
}

void PrizeStore::rewrite(const QVector<PrizeDef>& prizes) {
    Transaction tx(m_db);
    writeTables(prizes);
    DrawLogStore(m_db).appendPrizes(prizes, QString());
    tx.commit();
}

void PrizeStore::removeAndRewrite(const QString& deletedMc, const QVector<PrizeDef>& remaining) {
    Transaction tx(m_db);
    bool removed = false;
    try {
        Query q = statement(m_db);
        q.setSql(QStringLiteral("delete from cjjlmxb where mc= :mc "));
        q.setParam(QStringLiteral("mc"), deletedMc);
        q.execSql();
        removed = true;
    } catch (const DbError& e) {
        qCWarning(lcDb) << "winner records of" << deletedMc << "stay:" << e.message();
    }
    if (removed)
        WinnerStore(m_db).renumberRows();
    writeTables(remaining);
    DrawLogStore(m_db).appendPrizes(remaining, removed ? deletedMc : QString());
    tx.commit();
}

void PrizeStore::renameAndRewrite(const QString& oldMc, const QString& newMc,
                                  const QVector<PrizeDef>& prizes) {
    Transaction tx(m_db);
    Query q = statement(m_db);
    q.setSql(QStringLiteral("update cjjlmxb set mc= :newmc where mc= :oldmc "));
    q.setParam(QStringLiteral("newmc"), newMc);
    q.setParam(QStringLiteral("oldmc"), oldMc);
    q.execSql();
    writeTables(prizes);
    DrawLogStore(m_db).appendPrizes(prizes, QString(), {oldMc, newMc});
    tx.commit();
}
