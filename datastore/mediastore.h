#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DbSession;

// One entry of the background playlist (table yyb).
struct TrackRow {
    qint64 iid = 0;
    QString yypath;  // the music file
    QString wjm;     // its file name
    qint64 pxid = 0; // play order
};

// The draw screen's pictures and sounds: the background picture (backb), the
// background playlist (yyb) and the winner sound (backyyb). Failures throw
// DbError; the playlist changes run in the caller's transaction when there is
// one.
class MediaStore {
public:
    explicit MediaStore(DbSession& db) : m_db(db) {}

    // The background picture; found is false when the table has no row.
    QString background(bool* found = nullptr);
    void setBackground(const QString& path);

    QVector<TrackRow> playlist(); // in play order
    QStringList playlistPaths();  // the same, paths only
    bool inPlaylist(const QString& yypath);
    // Play order becomes the rank of each entry's insertion key.
    void renumberPlaylist();
    // Appends a file after the last in play order.
    void appendTrack(const QString& yypath, const QString& wjm);
    // Deletes every entry of that file name.
    void deleteTracksNamed(const QString& wjm);

    QString winnerSound();
    void setWinnerSound(const QString& yypath, const QString& wjm);

private:
    DbSession& m_db;
};
