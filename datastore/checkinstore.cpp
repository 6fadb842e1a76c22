/*
 * Reads and writes the vanteo_checkins table. Every read is joined to the roster table pztpb, so
 * an arrival is listed only while its roster row exists. select() builds each read from one column
 * list and an optional where clause, and it binds :phone only when a phone is given. remove()
 * renumbers the roster, then deletes the arrival and its roster row in one transaction.
 */
#include "datastore/checkinstore.h"

#include "datastore/dbsession.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "installpaths/paths.h"

#include <QSet>

QVector<Arrival> CheckinStore::select(const QString& where, const QString& phone) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select a.iid as aiid, a.photo_iid, a.phone, a.address, a.at, p.tpid, "
                            "p.xm, p.pzpath from vanteo_checkins a join pztpb p on p.iid = "
                            "a.photo_iid ") +
             where + QStringLiteral(" order by a.iid"));
    // A null phone means the clause has no :phone to bind: list() passes null, and byPhone()
    // passes a real value.
    if (!phone.isNull())
        q.setParam(QStringLiteral("phone"), phone);
    q.open();
    QVector<Arrival> list;
    list.reserve(q.rowCount());
    for (q.first(); !q.eof(); q.next()) {
        Arrival a;
        a.iid = q.intField(QStringLiteral("aiid"));
        a.photoIid = q.intField(QStringLiteral("photo_iid"));
        a.tpid = q.intField(QStringLiteral("tpid"));
        a.xm = q.textField(QStringLiteral("xm"));
        a.pzpath = q.textField(QStringLiteral("pzpath"));
        a.phone = q.textField(QStringLiteral("phone"));
        a.address = q.textField(QStringLiteral("address"));
        // add() stores the time as ISO text in UTC; a text that does not parse gives an invalid
        // QDateTime.
        a.at = QDateTime::fromString(q.textField(QStringLiteral("at")), Qt::ISODate);
        list.push_back(a);
    }
    q.close();
    return list;
}

QVector<Arrival> CheckinStore::list() {
    return select(QString(), QString());
}

Arrival CheckinStore::byPhone(const QString& phone) {
    if (phone.isEmpty())
        return {};
    // Rows come in iid order, so the last one is this phone's latest arrival. An empty phone
    // returns iid 0 without running a query.
    const QVector<Arrival> found = select(QStringLiteral("where a.phone= :phone"), phone);
    return found.isEmpty() ? Arrival() : found.last();
}

qint64 CheckinStore::add(const NewArrival& a) {
    Query q = statement(m_db);
    q.setSql(QStringLiteral("insert into vanteo_checkins(photo_iid,phone,address,at,pzpath) "
                            "values(:photo_iid,:phone,:address,:at,:pzpath)"));
    q.setParam(QStringLiteral("photo_iid"), a.photoIid);
    q.setParam(QStringLiteral("phone"), a.phone);
    q.setParam(QStringLiteral("address"), a.address);
    // UTC text with milliseconds, so select() can read it back with Qt::ISODate.
    q.setParam(QStringLiteral("at"), a.at.toUTC().toString(Qt::ISODateWithMs));
    q.setParam(QStringLiteral("pzpath"), a.pzpath);
    q.execSql();
    // The row id of the insert just run on this connection, which is the new arrival's iid.
    return m_db.connection.lastInsertId();
}

QString CheckinStore::remove(qint64 iid) {
    Transaction tx(m_db);
    // Renumbered before tpid is read, so that the number read below names this row alone and
    // deleteOne removes only it.
    RosterStore(m_db).renumber(); // so that the number names this row alone
    Query q = statement(m_db);
    q.setSql(QStringLiteral("select p.tpid, p.pzpath from vanteo_checkins a join pztpb p on "
                            "p.iid = a.photo_iid where a.iid= :iid "));
    q.setParam(QStringLiteral("iid"), iid);
    q.open();
    // When the arrival's roster row is already gone, the join finds nothing: the check-in row is
    // still deleted, the roster is left alone and an empty path is returned.
    const bool found = !q.isEmpty();
    const qint64 tpid = found ? q.intField(QStringLiteral("tpid")) : 0;
    const QString path = found ? q.textField(QStringLiteral("pzpath")) : QString();
    q.close();
    q.setSql(QStringLiteral("delete from vanteo_checkins where iid= :iid "));
    q.setParam(QStringLiteral("iid"), iid);
    q.execSql();
    if (found)
        RosterStore(m_db).deleteOne(tpid);
    tx.commit();
    return path;
}

QStringList CheckinStore::photoFileNamesInUse() {
    QSet<QString> names;
    // Both tables are read, so a photo that only an arrival names still counts as in use. The set
    // drops duplicates, and names are compared without their folder.
    for (const QString& sql : {QStringLiteral("select pzpath from pztpb"),
                               QStringLiteral("select pzpath from vanteo_checkins")}) {
        Query q = statement(m_db);
        q.setSql(sql);
        q.open();
        for (q.first(); !q.eof(); q.next())
            names.insert(Paths::fileNamePart(q.textField(QStringLiteral("pzpath"))));
        q.close();
    }
    // The list follows the set's order, not either table's.
    return QStringList(names.begin(), names.end());
}

DataStamp CheckinStore::changeStamp() {
    return m_db.connection.changeStamp();
}
