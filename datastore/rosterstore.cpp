#include "datastore/rosterstore.h"

#include "datastore/dbsession.h"
#include "datastore/transaction.h"
#include "datastore/winnerstore.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace {

RosterRow rosterRow(const Query& q) {
    RosterRow r;
    r.iid = q.intField(QStringLiteral("iid"));
    r.tpid = q.intField(QStringLiteral("tpid"));
    r.pzpath = q.textField(QStringLiteral("pzpath"));
    r.xm = q.textField(QStringLiteral("xm"));
    r.rq = QDate::fromString(q.textField(QStringLiteral("rq")).left(10), Qt::ISODate);
    r.pdxm = q.textField(QStringLiteral("pdxm"));
    r.zjbz = q.textField(QStringLiteral("zjbz"));
    return r;
}

QVector<RosterRow> rosterRows(Query& q) {
    q.open();
    QVector<RosterRow> rows;
    rows.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next())
        rows.push_back(rosterRow(q));
    q.close();
    return rows;
}

} // namespace

QVector<RosterRow> RosterStore::list(Order order) {
    Query q = statement(m_db);
    q.setSql(order == Order::Number ? QStringLiteral("select * from pztpb order by tpid ")
                                    : QStringLiteral("select * from pztpb  order by iid "));
    return rosterRows(q);
}

QVector<RosterRow> RosterStore::search(const RosterFilter& f) {
    QString sql = QStringLiteral("select * from pztpb where xm like :xm ");
    if (f.from.isValid())
        sql += QStringLiteral(" and rq>= :rq0 ");
    if (f.to.isValid())
        sql += QStringLiteral(" and rq<= :rq1 ");
    sql += QStringLiteral(" order by iid ");
    Query q = statement(m_db);
    q.setSql(sql);
    q.setParam(QStringLiteral("xm"), f.namePrefix + QLatin1Char('%'));
    if (f.from.isValid())
        q.setParam(QStringLiteral("rq0"), f.from);
    if (f.to.isValid())
        q.setParam(QStringLiteral("rq1"), f.to);
    return rosterRows(q);
}

qint64 RosterStore::count() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select count(*) as expr1001 from pztpb"));
    return q.openScalar(QStringLiteral("expr1001"));
}

QVector<PhotoRef> RosterStore::eligible(qint64 highest) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select tpid,xm,pzpath from pztpb where zjbz= :zjbz and tpid>= 1 "
                            "and tpid<= :tpid order by tpid"));
    q.setParam(QStringLiteral("zjbz"), QStringLiteral("N"));
    q.setParam(QStringLiteral("tpid"), highest);
    q.open();
    QVector<PhotoRef> photos;
    photos.reserve(q.rowCount());
    // Columns by position: this read runs at every start press, on rosters
    // of up to 100,000.
    const int tpidColumn = q.columnIndex(QStringLiteral("tpid"));
    const int xmColumn = q.columnIndex(QStringLiteral("xm"));
    const int pathColumn = q.columnIndex(QStringLiteral("pzpath"));
    qint64 last = 0;
    for (int r = 0; r < q.rowCount(); ++r) {
        const qint64 tpid = q.value(r, tpidColumn).toLongLong();
        if (tpid == last)
            continue; // a duplicated number is one photo to the draw
        last = tpid;
        photos.push_back(
            {tpid, q.value(r, xmColumn).toString(), q.value(r, pathColumn).toString()});
    }
    q.close();
    return photos;
}

DataStamp RosterStore::changeStamp() {
    return m_db.connection.changeStamp();
}

qint64 RosterStore::highestNumber() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select max(tpid) as expr1001 from pztpb"));
    return q.openScalar(QStringLiteral("expr1001"));
}

bool RosterStore::pathInUse(const QString& pzpath) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select count(*) as expr1001 from pztpb where pzpath= :pzpath "));
    q.setParam(QStringLiteral("pzpath"), pzpath);
    return q.openScalar(QStringLiteral("expr1001")) != 0;
}

QString RosterStore::automaticFlag(const QString& name, qint64 tpid) {
    return name == QString::number(tpid) ? QStringLiteral("Y") : QStringLiteral("N");
}

void RosterStore::renumberRows() {
    Query walk = statement(m_db);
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
    Query up = statement(m_db);
    for (const Change& c : changes) {
        up.setSql(QStringLiteral("update pztpb set tpid= :tpid where iid= :iid "));
        up.setParam(QStringLiteral("tpid"), c.tpid);
        up.setParam(QStringLiteral("iid"), c.iid);
        up.execSql();
    }
    if (!changes.isEmpty())
        qCDebug(lcDb) << "renumbered" << changes.size() << "of" << n << "photos";
}

void RosterStore::renumber() {
    Transaction tx(m_db);
    renumberRows();
    tx.commit();
}

InsertedPhoto RosterStore::insertRow(const QString& sql, const NewPhoto& photo, qint64 tpid,
                                     const QString& xm) {
    InsertedPhoto row{0, tpid, xm, automaticFlag(xm, tpid)};
    Query q = statement(m_db);
    q.setSql(sql);
    q.setParam(QStringLiteral("pzpath"), photo.pzpath);
    q.setParam(QStringLiteral("tpid"), tpid);
    q.setParam(QStringLiteral("xm"), row.xm);
    q.setParam(QStringLiteral("rq"), photo.rq);
    q.setParam(QStringLiteral("pdxm"), row.pdxm);
    q.execSql();
    row.iid = m_db.connection.lastInsertId();
    return row;
}

InsertedPhoto RosterStore::insertCaptured(const NewPhoto& photo, qint64 tpid) {
    return insertRow(tpid == 1 ? QStringLiteral("insert into pztpb(pzpath,tpid,xm,rq,pdxm) "
                                                "values(:pzpath,:tpid,:xm,:rq,:pdxm)")
                               : QStringLiteral("insert into pztpb(pzpath,tpid,xm,rq,PDXM) "
                                                "values(:pzpath,:tpid,:xm,:rq,:pdxm)"),
                     photo, tpid, photo.xm.isEmpty() ? QString::number(tpid) : photo.xm);
}

InsertedPhoto RosterStore::insertImported(const NewPhoto& photo, qint64 tpid) {
    return insertRow(
        QStringLiteral(
            "insert into pztpb(tpid,pzpath,xm,rq,pdxm) values (:tpid,:pzpath,:xm,:rq,:pdxm)"),
        photo, tpid, photo.xm);
}

InsertedPhoto RosterStore::restore(const RosterRow& row) {
    Transaction tx(m_db);
    renumberRows();
    const qint64 n = highestNumber() + 1;
    const QString xm = row.pdxm == QLatin1String("Y") ? QString::number(n) : row.xm;
    const InsertedPhoto inserted = insertImported({row.pzpath, xm, row.rq}, n);
    tx.commit();
    return inserted;
}

qint64 RosterStore::nameCount(const QString& xm) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select count(*) as expr1001 from pztpb where xm= :xm "));
    q.setParam(QStringLiteral("xm"), xm);
    return q.openScalar(QStringLiteral("expr1001"));
}

void RosterStore::recordSource(const QString& pzpath, const QString& sha1) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("insert or replace into vanteo_photo_sources(pzpath,sha1) "
                            "values(:pzpath,:sha1)"));
    q.setParam(QStringLiteral("pzpath"), pzpath);
    q.setParam(QStringLiteral("sha1"), sha1);
    q.execSql();
}

QString RosterStore::sourceDigest(const QString& pzpath) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select s.sha1 as sha1 from vanteo_photo_sources s where "
                            "s.pzpath= :pzpath and exists (select 1 from pztpb p where "
                            "p.pzpath= s.pzpath)"));
    q.setParam(QStringLiteral("pzpath"), pzpath);
    q.open();
    const QString sha = q.isEmpty() ? QString() : q.textField(QStringLiteral("sha1"));
    q.close();
    return sha;
}

QString RosterStore::pathWithSource(const QString& sha1) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select s.pzpath as pzpath from vanteo_photo_sources s where "
                            "s.sha1= :sha1 and exists (select 1 from pztpb p where "
                            "p.pzpath= s.pzpath)"));
    q.setParam(QStringLiteral("sha1"), sha1);
    q.open();
    const QString path = q.isEmpty() ? QString() : q.textField(QStringLiteral("pzpath"));
    q.close();
    return path;
}

QHash<QString, QString> RosterStore::sourceDigests() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select s.sha1 as sha1, s.pzpath as pzpath from "
                            "vanteo_photo_sources s where exists (select 1 from pztpb p where "
                            "p.pzpath= s.pzpath)"));
    q.open();
    QHash<QString, QString> digests;
    for (q.first(); !q.eof(); q.next())
        digests.insert(q.textField(QStringLiteral("sha1")), q.textField(QStringLiteral("pzpath")));
    q.close();
    return digests;
}

std::optional<RosterRow> RosterStore::lastAdded() {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select * from pztpb where iid= (select max(iid) from pztpb) "));
    const QVector<RosterRow> rows = rosterRows(q);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 RosterStore::deleteLast() {
    Transaction tx(m_db);
    renumberRows(); // so that the highest number is the last row
    const qint64 last = highestNumber();
    if (last > 0) {
        Query q = statement(m_db);
        q.setSql(QStringLiteral("delete from pztpb where tpid= :tpid "));
        q.setParam(QStringLiteral("tpid"), last);
        q.execSql();
        renumberRows();
    }
    tx.commit();
    return last;
}

void RosterStore::deleteOne(qint64 tpid) {
    Transaction tx(m_db);
    Query q = statement(m_db);
    q.setSql(QStringLiteral("delete from pztpb where tpid= :tpid "));
    q.setParam(QStringLiteral("tpid"), tpid);
    q.execSql();
    renumberRows();
    q.setSql(QStringLiteral("update pztpb set xm= tpid where pdxm= :pdxm"));
    q.setParam(QStringLiteral("pdxm"), QStringLiteral("Y"));
    q.execSql();
    tx.commit();
}

void RosterStore::rename(qint64 iid, const QString& name) {
    Transaction tx(m_db);
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select tpid from pztpb where iid= :iid "));
    q.setParam(QStringLiteral("iid"), iid);
    q.open();
    const bool found = !q.isEmpty();
    const qint64 tpid = found ? q.intField(QStringLiteral("tpid")) : 0;
    q.close();
    if (!found)
        return; // the row is gone: nothing to rename
    q.setSql(QStringLiteral("update pztpb set xm= :xm where iid= :iid "));
    q.setParam(QStringLiteral("xm"), name);
    q.setParam(QStringLiteral("iid"), iid);
    q.execSql();
    q.setSql(QStringLiteral("update  pztpb set pdxm= :pdxm where iid= :iid "));
    q.setParam(QStringLiteral("pdxm"), automaticFlag(name, tpid));
    q.setParam(QStringLiteral("iid"), iid);
    q.execSql();
    tx.commit();
}

void RosterStore::markWon(const QVector<qint64>& tpids) {
    Transaction tx(m_db);
    Query q = statement(m_db);
    for (qint64 tpid : tpids) {
        q.setSql(QStringLiteral("update pztpb set zjbz= :zjbz where tpid= :tpid "));
        q.setParam(QStringLiteral("zjbz"), QStringLiteral("Y"));
        q.setParam(QStringLiteral("tpid"), tpid);
        q.execSql();
    }
    tx.commit();
}

void RosterStore::clear() {
    Transaction tx(m_db);
    Query q = statement(m_db);
    q.setSql(QStringLiteral("delete from pztpb "));
    q.execSql();
    WinnerStore(m_db).resetResults(WinnerStore::ResetCause::RosterCleared);
    tx.commit();
}
