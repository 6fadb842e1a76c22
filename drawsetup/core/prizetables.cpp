#include "drawsetup/core/prizetables.h"

#include "datastore/dberror.h"
#include "datastore/dbhouse.h"
#include "datastore/transaction.h"
#include "drawsetup/core/setuplog.h"

#include <QHash>

namespace {

struct Progress {
    qint64 drawn = 0;
    bool finished = false;
};

void checkCounts(const PrizeList& list) {
    for (const PrizeEntry& e : list)
        if (!PrizeCountValue(e.count))
            throw DbError(PrizeTexts::kCountInvalid);
}

qint64 winnerRecords(Tdbhouse& db, const QString& mc) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select count(*) as expr1001 from cjjlmxb where mc= :mc "));
    q.setParam(QStringLiteral("mc"), mc);
    const qint64 n = q.openScalar(QStringLiteral("expr1001"));
    return n;
}

// Called inside an open transaction, after the counts were checked.
void writeTables(Tdbhouse& db, const PrizeList& list) {
    // Progress first: the winner records survive the rewrite, and so must
    // what they say about each prize.
    QHash<QString, Progress> progress;
    for (const PrizeEntry& e : list) {
        if (progress.contains(e.caption))
            continue;
        Progress p;
        p.drawn = winnerRecords(db, e.caption);
        // A prize of no winners is never finished: the draw keeps drawing
        // for it, as it does after a reset.
        const qint64 winners = *PrizeCountValue(e.count);
        p.finished = winners > 0 && p.drawn >= winners;
        progress.insert(e.caption, p);
    }

    db.qdel.setSql(QStringLiteral("delete from zxb "));
    db.qdel.execSql();
    db.qdel.setSql(QStringLiteral("delete from cjjlb "));
    db.qdel.execSql();
    for (const PrizeEntry& e : list) {
        Query& ins = db.qedit;
        ins.setSql(QStringLiteral("insert into zxb(mc,rs,zxnr) values(:mc,:rs,:zxnr)"));
        ins.setParam(QStringLiteral("mc"), e.caption);
        ins.setParam(QStringLiteral("rs"), *PrizeCountValue(e.count));
        ins.setParam(QStringLiteral("zxnr"), e.goods);
        ins.execSql();

        Query& cx = db.qcx;
        cx.setSql(QStringLiteral("select count(*) as expr1001 from cjjlb where mc= :mc "));
        cx.setParam(QStringLiteral("mc"), e.caption);
        const qint64 rows = cx.openScalar(QStringLiteral("expr1001"));
        if (rows != 0)
            continue;
        const Progress p = progress.value(e.caption);
        Query& up = db.qup;
        up.setSql(QStringLiteral("insert into cjjlb(mc,yjlrs,wcbz) values(:mc,:yjlrs,:wcbz )"));
        up.setParam(QStringLiteral("mc"), e.caption);
        up.setParam(QStringLiteral("yjlrs"), p.drawn);
        up.setParam(QStringLiteral("wcbz"), p.finished ? QStringLiteral("Y") : QStringLiteral("N"));
        up.execSql();
    }
    db.qedit.close();
}

} // namespace

PrizeList LoadPrizeList(Tdbhouse& db) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select * from zxb order by iid "));
    q.open();
    PrizeList list;
    list.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next())
        list.push_back({q.textField(QStringLiteral("mc")),
                        QString::number(q.intField(QStringLiteral("rs"))),
                        q.textField(QStringLiteral("zxnr"))});
    q.close();
    return list;
}

bool PrizeNameStored(Tdbhouse& db, const QString& mc) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select count(*) as expr1001 from zxb where  mc= :mc "));
    q.setParam(QStringLiteral("mc"), mc);
    const qint64 n = q.openScalar(QStringLiteral("expr1001"));
    return n != 0;
}

void RewritePrizeTables(Tdbhouse& db, const PrizeList& list) {
    checkCounts(list);
    Transaction tx(db.adoacccon);
    writeTables(db, list);
    tx.commit();
}

void RemovePrizeAndRewrite(Tdbhouse& db, const QString& deletedMc, const PrizeList& remaining) {
    checkCounts(remaining);
    Transaction tx(db.adoacccon);
    try {
        db.qdel.setSql(QStringLiteral("delete from cjjlmxb where mc= :mc "));
        db.qdel.setParam(QStringLiteral("mc"), deletedMc);
        db.qdel.execSql();
    } catch (const DbError& e) {
        qCWarning(lcSetup) << "winner records of" << deletedMc << "stay:" << e.message();
    }
    writeTables(db, remaining);
    tx.commit();
}
