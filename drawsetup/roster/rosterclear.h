#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class DbSession;

// Clearing the whole roster, undoably: the photo files are moved into a dated
// backup folder of the installation ("backup/照片备份-<date>-<time>") with a
// list of the roster as it was, and can be put back from there.
namespace RosterClear {

// The question asked first: how many participants and winner records go,
// and where the photo files are kept.
QString Question(qint64 people, qint64 winnerRecords);

struct Cleared {
    QString backupFolder; // where the photo files and the roster list went
    int people = 0;       // rows cleared
    int filesMoved = 0;   // entries of the photo folder moved into the backup
    QString problem;      // what could not be moved (the files stay in photo)
};

// In one transaction the roster rows and the winner records go and every
// prize is back to nothing drawn; before that the roster is listed into the
// backup folder, after it every entry of the photo folder is moved there and
// the photo folder is left empty. Files outside the photo folder are never
// touched (their rows are listed with their paths). Throws DbError, in which
// case no file is moved and the backup folder is taken away again.
// `asked` is the number of people the question named: when the roster holds
// another number by the time it is cleared (a phone checked in meanwhile),
// nothing is cleared and `problem` says so; -1 clears whatever is there.
Cleared ClearAll(DbSession& db, const QString& installDir, qint64 asked = -1,
                 const QDateTime& now = QDateTime::currentDateTime());

// What a clear refused for a roster that changed since the question.
QString ChangedSinceAsked(qint64 asked, qint64 now);

// The backup folders of the installation, newest first.
QStringList Backups(const QString& installDir);

struct Restored {
    int people = 0;  // rows put back
    QString problem; // files that could not be put back; empty when all were
};

// Puts a cleared roster back: the files return to the photo folder (under a
// free name when one of the same name is there by now) and the rows follow
// the current roster, in their old order, with their names and days. Winner
// records are not restored. The emptied backup folder is removed. Throws
// DbError (the rows are then as before; files moved back stay in photo).
Restored Restore(DbSession& db, const QString& installDir, const QString& backupFolder);

// The roster list inside a backup folder.
inline const QString kListFile = QStringLiteral("roster.json");

} // namespace RosterClear
