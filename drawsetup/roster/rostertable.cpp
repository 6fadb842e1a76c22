#include "drawsetup/roster/rostertable.h"

#include "datastore/dbhouse.h"
#include "datastore/transaction.h"
#include "drawsetup/roster/rosterlog.h"

#include <QVector>

namespace RosterTable {

QString AutomaticFlag(const QString& name, qint64 tpid) {
    return name == QString::number(tpid) ? QStringLiteral("Y") : QStringLiteral("N");
}

qint64 HighestNumber(Tdbhouse& db) {
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select max(tpid) as expr1001 from pztpb"));
    const qint64 n = q.openScalar(QStringLiteral("expr1001"));
    return n;
}

bool PathInUse(Tdbhouse& db, const QString& pzpath) {
    Query& q = db.qwj;
    q.setSql(QStringLiteral("select count(*) as expr1001 from pztpb where pzpath= :pzpath "));
    q.setParam(QStringLiteral("pzpath"), pzpath);
    const qint64 n = q.openScalar(QStringLiteral("expr1001"));
    return n != 0;
}

void RenumberRows(Tdbhouse& db) {
    Query& walk = db.q8;
    walk.setSql(QStringLiteral("select iid, tpid from pztpb order by iid "));
    walk.open();
    struct Change {
        qint64 iid;
        qint64 tpid;
    };
    QVector<Change> changes;
    qint64 n = 0;
    for (walk.first(); !walk.eof(); walk.next()) {
        ++n;
        if (walk.value(QStringLiteral("tpid")).isNull() ||
            walk.intField(QStringLiteral("tpid")) != n)
            changes.push_back({walk.intField(QStringLiteral("iid")), n});
    }
    walk.close();
    // Rows already in place are left alone: most renumberings change a few
    // rows at the end or nothing at all.
    Query& up = db.qup;
    for (const Change& c : changes) {
        up.setSql(QStringLiteral("update pztpb set tpid= :tpid where iid= :iid "));
        up.setParam(QStringLiteral("tpid"), c.tpid);
        up.setParam(QStringLiteral("iid"), c.iid);
        up.execSql();
    }
    if (!changes.isEmpty())
        qCDebug(lcRoster) << "renumbered" << changes.size() << "of" << n << "photos";
}

void Renumber(Tdbhouse& db) {
    Transaction tx(db.adoacccon);
    RenumberRows(db);
    tx.commit();
}

namespace {

InsertedPhoto insertRow(Query& q, const NewPhoto& photo, qint64 tpid, const QString& xm) {
    InsertedPhoto row{tpid, xm, AutomaticFlag(xm, tpid)};
    q.setParam(QStringLiteral("pzpath"), photo.pzpath);
    q.setParam(QStringLiteral("tpid"), tpid);
    q.setParam(QStringLiteral("xm"), row.xm);
    q.setParam(QStringLiteral("rq"), photo.rq);
    q.setParam(QStringLiteral("pdxm"), row.pdxm);
    q.execSql();
    return row;
}

} // namespace

InsertedPhoto InsertCapturedRow(Tdbhouse& db, const NewPhoto& photo, qint64 tpid) {
    Query& q = db.qpd;
    q.setSql(tpid == 1 ? QStringLiteral("insert into pztpb(pzpath,tpid,xm,rq,pdxm) "
                                        "values(:pzpath,:tpid,:xm,:rq,:pdxm)")
                       : QStringLiteral("insert into pztpb(pzpath,tpid,xm,rq,PDXM) "
                                        "values(:pzpath,:tpid,:xm,:rq,:pdxm)"));
    return insertRow(q, photo, tpid, photo.xm.isEmpty() ? QString::number(tpid) : photo.xm);
}

InsertedPhoto InsertImportedRow(Tdbhouse& db, const NewPhoto& photo, qint64 tpid) {
    Query& q = db.qins;
    q.setSql(QStringLiteral(
        "insert into pztpb(tpid,pzpath,xm,rq,pdxm) values (:tpid,:pzpath,:xm,:rq,:pdxm)"));
    return insertRow(q, photo, tpid, photo.xm);
}

qint64 DeleteLast(Tdbhouse& db) {
    Transaction tx(db.adoacccon);
    RenumberRows(db); // so that the highest number is the last row
    const qint64 last = HighestNumber(db);
    if (last > 0) {
        db.qup.setSql(QStringLiteral("delete from pztpb where tpid= :tpid "));
        db.qup.setParam(QStringLiteral("tpid"), last);
        db.qup.execSql();
        RenumberRows(db);
    }
    tx.commit();
    return last;
}

void DeleteOne(Tdbhouse& db, qint64 tpid) {
    Transaction tx(db.adoacccon);
    db.qdel.setSql(QStringLiteral("delete from pztpb where tpid= :tpid "));
    db.qdel.setParam(QStringLiteral("tpid"), tpid);
    db.qdel.execSql();
    RenumberRows(db);
    db.qup.setSql(QStringLiteral("update pztpb set xm= tpid where pdxm= :pdxm"));
    db.qup.setParam(QStringLiteral("pdxm"), QStringLiteral("Y"));
    db.qup.execSql();
    tx.commit();
}

void Rename(Tdbhouse& db, qint64 iid, const QString& name) {
    Transaction tx(db.adoacccon);
    Query& q = db.qcx;
    q.setSql(QStringLiteral("select tpid from pztpb where iid= :iid "));
    q.setParam(QStringLiteral("iid"), iid);
    q.open();
    const bool found = !q.isEmpty();
    const qint64 tpid = found ? q.intField(QStringLiteral("tpid")) : 0;
    q.close();
    if (!found)
        return; // the row is gone: nothing to rename
    db.qup.setSql(QStringLiteral("update pztpb set xm= :xm where iid= :iid "));
    db.qup.setParam(QStringLiteral("xm"), name);
    db.qup.setParam(QStringLiteral("iid"), iid);
    db.qup.execSql();
    db.qup.setSql(QStringLiteral("update  pztpb set pdxm= :pdxm where iid= :iid "));
    db.qup.setParam(QStringLiteral("pdxm"), AutomaticFlag(name, tpid));
    db.qup.setParam(QStringLiteral("iid"), iid);
    db.qup.execSql();
    tx.commit();
}

void ClearRows(Tdbhouse& db) {
    Transaction tx(db.adoacccon);
    db.qdel.setSql(QStringLiteral("delete from pztpb "));
    db.qdel.execSql();
    db.qdel.setSql(QStringLiteral("delete from cjjlmxb "));
    db.qdel.execSql();
    db.qup.setSql(QStringLiteral("update cjjlb set yjlrs= :yjlrs,wcbz= :wcbz "));
    db.qup.setParam(QStringLiteral("yjlrs"), 0);
    db.qup.setParam(QStringLiteral("wcbz"), QStringLiteral("N"));
    db.qup.execSql();
    tx.commit();
}

} // namespace RosterTable
