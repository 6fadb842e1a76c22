#pragma once

#include "datastore/mediastore.h"

#include <QString>
#include <QStringList>

class DbSession;

// What an import did with the chosen files.
struct MusicImportReport {
    QStringList added;      // stored paths (in bgmusic), in import order
    QStringList duplicates; // chosen files whose bgmusic path is in the playlist already
    QStringList notMusic;   // chosen files without a music file name
    QStringList problems;   // one message per file that could not be taken

    // The problems, one a line; empty when every file was taken or skipped.
    QString message() const { return problems.join(QLatin1Char('\n')); }
};

// The music page's lists: the background playlist (yyb, files in bgmusic)
// and the winner sound (backyyb). Database failures throw DbError.
class MusicLibrary {
public:
    MusicLibrary(DbSession& db, const QString& installDir);

    // The grid's rows, in play order.
    QVector<TrackRow> playlist();

    // Whether the import takes a path: it names a .mp3, .wma, .mid, .wav, .ogg, .m4a or .flac
    // file (the text anywhere in the path, in any case).
    static bool isMusicName(const QString& path);

    // Imports the chosen files, in their order, as one transaction: first
    // pxid becomes the rank of iid for every row, then each new file is
    // copied into bgmusic (unless it is there) and appended with the next
    // pxid. A file already in the playlist is skipped; a file that cannot be
    // read or copied, or whose name is taken in bgmusic by a different file,
    // is reported and changes nothing. When a statement fails the whole
    // import is taken back, the copies it made included, and the DbError is
    // thrown.
    MusicImportReport importFiles(const QStringList& chosen);

    // The question "删除一条记录" asks.
    static QString deleteQuestion(const QString& wjm);
    // The same, followed by the full path of the file and what happens to it:
    // deleted with the record when it lies in bgmusic, kept otherwise.
    QString deleteQuestion(const QString& wjm, const QString& yypath) const;
    // Whether deleteTrack would delete the file itself (it lies in bgmusic).
    bool deletesFile(const QString& yypath) const;

    // Deletes every yyb row named wjm and, when it lies inside bgmusic, the
    // music file at yypath, together: when the file cannot be deleted the
    // rows stay and the message says why (empty when done). A file outside
    // bgmusic is never deleted; a missing file is no obstacle.
    QString deleteTrack(const QString& yypath, const QString& wjm);

    // The winner sound's file; empty when none is chosen.
    QString winnerSoundPath();

    struct WinnerChoice {
        QString path;  // the stored path (in zjmusic)
        QString error; // why nothing was stored; empty when stored
        bool ok() const { return error.isEmpty(); }
    };
    // Takes a chosen file as the winner sound: it must be readable, it is
    // copied into zjmusic unless it is there already, and its path, name and
    // 0 go into backyyb. A failing statement takes back the copy it made.
    WinnerChoice chooseWinnerSound(const QString& chosen);

    // The volume track bar's position 0..169 as a level 0..13.
    static int volumeLevel(int position) { return position / 13; }
    // Sets the programs' output volume from the track bar's position.
    static void applyVolume(int position);

private:
    DbSession& m_db;
    QString m_installDir;
};
