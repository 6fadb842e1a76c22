#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class DbSession;

// Whether a picture is in the roster already, by content: the file it was
// imported from (its digest is kept per photo) or the photo file itself.
namespace RosterContent {

// Hex SHA-1 of the file's bytes; empty when it cannot be read. Thread-safe.
QString Digest(const QString& path);

// The roster as an import starts, read on the database's thread; afterwards
// only read, from any thread.
struct Snapshot {
    QHash<QString, QString> sources;      // digest of an imported source -> photo path
    QHash<QString, QString> digestOfPath; // photo path -> digest of its source
    QMultiHash<qint64, QString> bySize;   // photo files by size
    QSet<QString> paths;                  // every stored photo path
    QHash<QString, QString> nameOfPath;   // photo path -> the name of its (first) row

    static Snapshot Read(DbSession& db); // throws DbError

    // The roster photo that is this picture (same source digest, or a photo
    // file of the same bytes); empty when none.
    QString find(const QString& digest, const QString& file) const;
};

} // namespace RosterContent
