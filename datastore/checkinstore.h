#pragma once

#include "datastore/datastamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class DbSession;

// One participant who registered through the phone check-in, with the roster
// row it became (its number and name as the roster holds them now).
struct Arrival {
    qint64 iid = 0;      // arrival key, in arrival order
    qint64 photoIid = 0; // the roster row (pztpb.iid)
    qint64 tpid = 0;
    QString xm;
    QString pzpath;  // the roster row's photo
    QString phone;   // the phone's cookie
    QString address; // where the upload came from
    QDateTime at;    // UTC
};

// A registration about to be recorded beside its roster row.
struct NewArrival {
    qint64 photoIid = 0;
    QString phone;
    QString address;
    QDateTime at;
    QString pzpath;
};

// Table vanteo_checkins: who came through the phone check-in. An arrival
// counts while its roster row exists. Failures throw DbError.
class CheckinStore {
public:
    explicit CheckinStore(DbSession& db) : m_db(db) {}

    // Arrivals still in the roster, in arrival order.
    QVector<Arrival> list();
    // Equal to an earlier reading when nothing was committed since, here or
    // by another program (check-ins, settings, anything): what was read holds.
    DataStamp changeStamp();
    // The latest arrival from this phone still in the roster; iid 0 if none.
    Arrival byPhone(const QString& phone);
    qint64 add(const NewArrival& arrival);

    // Deletes the arrival and its roster row (renumbering the roster, as a
    // delete on the roster page does), in one transaction. Returns the photo
    // path the row had; empty when the arrival is gone.
    QString remove(qint64 iid);

    // File names (no folder) of every photo a roster row or an arrival names.
    QStringList photoFileNamesInUse();

private:
    QVector<Arrival> select(const QString& where, const QString& phone);

    DbSession& m_db;
};
