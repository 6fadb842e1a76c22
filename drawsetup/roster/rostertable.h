#pragma once

#include <QDate>
#include <QString>

class Tdbhouse;

// Writes to the photo roster pztpb. The draw picks photos by their number
// tpid, which must run 1..n without gaps in insertion (iid) order: every
// operation here that changes the numbering runs as one transaction, so a
// failure leaves the roster exactly as it was. All throw DbError.
namespace RosterTable {

struct NewPhoto {
    QString pzpath;
    QString xm;
    QDate rq;
};

struct InsertedPhoto {
    qint64 tpid = 0;
    QString xm;
    QString pdxm;
};

// "Y" when the name is the photo number written in decimal, else "N".
QString AutomaticFlag(const QString& name, qint64 tpid);

// Highest photo number; 0 for an empty roster.
qint64 HighestNumber(Tdbhouse& db);

// Whether some roster row stores exactly this photo path.
bool PathInUse(Tdbhouse& db, const QString& pzpath);

// Gives the rows the numbers 1..n in iid order (one transaction).
void Renumber(Tdbhouse& db);

// The statements of the above for a caller that already holds a transaction.
void RenumberRows(Tdbhouse& db);

// A capture's row: renumbers, numbers the photo highest + 1 and inserts it
// through qpd. An empty name becomes the number. Call inside a transaction.
InsertedPhoto InsertCapturedRow(Tdbhouse& db, const NewPhoto& photo, qint64 tpid);

// An import's row through qins: the name is kept as given, even when empty.
// Call inside a transaction.
InsertedPhoto InsertImportedRow(Tdbhouse& db, const NewPhoto& photo, qint64 tpid);

// Deletes the row with the highest number, then renumbers. The photo file
// stays. Returns the number deleted, 0 when the roster was empty.
qint64 DeleteLast(Tdbhouse& db);

// Deletes the participant with number tpid, renumbers, and gives every row
// whose name is still automatic its new number as name. The file stays.
void DeleteOne(Tdbhouse& db, qint64 tpid);

// Sets the name of row iid and its automatic-name flag from its number.
void Rename(Tdbhouse& db, qint64 iid, const QString& name);

// Empties the roster and every draw result: the roster rows and winner
// records go and every prize is back to nothing drawn.
void ClearRows(Tdbhouse& db);

} // namespace RosterTable
