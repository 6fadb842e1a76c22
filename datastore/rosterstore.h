#pragma once

#include "datastore/datastamp.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

class DbSession;

// One participant of the photo roster (table pztpb).
struct RosterRow {
    qint64 iid = 0;  // insertion key
    qint64 tpid = 0; // photo number, 1..n in iid order
    QString pzpath;  // the photo file
    QString xm;      // name
    QDate rq;        // day the photo was taken or imported
    QString pdxm;    // "Y" while the name is the photo number
    QString zjbz;    // "Y" once the participant has won
};

// What the draw needs of a participant.
struct PhotoRef {
    qint64 tpid = 0;
    QString xm;
    QString pzpath;
};

// A photo about to join the roster.
struct NewPhoto {
    QString pzpath;
    QString xm;
    QDate rq;
};

struct InsertedPhoto {
    qint64 iid = 0; // the new row's key
    qint64 tpid = 0;
    QString xm;
    QString pdxm;
};

// The roster's rows: a name prefix (empty matches every name) and a range of
// days, each bound optional and inclusive.
struct RosterFilter {
    QString namePrefix;
    QDate from;
    QDate to;
};

// The photo roster pztpb. The draw picks photos by their number tpid, which
// must run 1..n without gaps in insertion (iid) order: every operation that
// changes the numbering runs as one transaction (a savepoint inside the
// caller's), so a failure leaves the roster exactly as it was. Every failure
// throws DbError.
class RosterStore {
public:
    explicit RosterStore(DbSession& db) : m_db(db) {}

    enum class Order { Insertion, Number };
    QVector<RosterRow> list(Order order = Order::Insertion);
    QVector<RosterRow> search(const RosterFilter& filter);
    qint64 count();

    // Those who have not won, numbered 1..highest, in number order; a
    // duplicated number counts once.
    QVector<PhotoRef> eligible(qint64 highest);

    // Equal to an earlier reading when nothing was committed since, by this
    // connection or any other: what was read then still holds.
    DataStamp changeStamp();

    // Highest photo number; 0 for an empty roster.
    qint64 highestNumber();
    // Whether some row stores exactly this photo path.
    bool pathInUse(const QString& pzpath);

    // How many rows carry exactly this name.
    qint64 nameCount(const QString& xm);

    // The content digest of the file a roster photo was imported from
    // (vanteo_photo_sources); only rows still in the roster count.
    void recordSource(const QString& pzpath, const QString& sha1);
    QString sourceDigest(const QString& pzpath);
    // The roster photo imported from a file of this digest; empty when none.
    QString pathWithSource(const QString& sha1);
    // Every recorded digest of the roster, digest -> photo path.
    QHash<QString, QString> sourceDigests();

    // "Y" when the name is the photo number written in decimal, else "N".
    static QString automaticFlag(const QString& name, qint64 tpid);

    // Gives the rows the numbers 1..n in iid order.
    void renumber();

    // A capture's row numbered tpid; an empty name becomes the number.
    InsertedPhoto insertCaptured(const NewPhoto& photo, qint64 tpid);
    // An import's row numbered tpid; the name is kept as given, even empty.
    InsertedPhoto insertImported(const NewPhoto& photo, qint64 tpid);

    // The row deleteLast would delete: the last one added; none when empty.
    std::optional<RosterRow> lastAdded();
    // Deletes the row with the highest number, then renumbers. The photo file
    // stays. Returns the number deleted, 0 when the roster was empty.
    qint64 deleteLast();
    // Deletes the participant numbered tpid, renumbers, and gives every row
    // whose name is still automatic its new number as name. The file stays.
    void deleteOne(qint64 tpid);
    // Sets the name of row iid and its automatic-name flag from its number;
    // a row that is gone is left alone.
    void rename(qint64 iid, const QString& name);
    // Empties the roster and every draw result.
    void clear();
    // Puts back a row as it was listed (its name and day; its number and
    // automatic-name flag follow from the rows before it): it is numbered
    // after the highest. Used to undo the clearing of the roster.
    InsertedPhoto restore(const RosterRow& row);
    // Marks these photos as winners already (to lay out a draw half done).
    void markWon(const QVector<qint64>& tpids);

private:
    void renumberRows();
    InsertedPhoto insertRow(const QString& sql, const NewPhoto& photo, qint64 tpid,
                            const QString& xm);

    DbSession& m_db;
};
