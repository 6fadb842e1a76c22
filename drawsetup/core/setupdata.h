#pragma once

#include <QString>
#include <QStringList>

class Tdbhouse;

// Reads the settings program fills its pages from, at start and when a page
// is entered. Each throws DbError when the statement fails.
namespace SetupData {

// The look of the draw screen (single row of ztb), as the fields show it.
struct Appearance {
    QString ztdx;  // font size
    QString ztlx;  // font name
    int ztys = 1;  // colour index 0..15
    QString btmc;  // title
    QString leftr; // title position
    QString topr;
    QString zpleft; // photo frame
    QString zptop;
    QString zpcd;
    QString zpkd;
    int sflx = 1;   // 1 = stretch photos
    QString zppath; // picture behind the photos
};

// "select * from ztb "; the defaults when the table has no row.
Appearance LoadAppearance(Tdbhouse& db);

// backpath of "select * from backb "; found is false when the table has no row.
QString LoadBackgroundPath(Tdbhouse& db, bool* found = nullptr);

// yypath of every row of "select * from yyb order by pxid ", in that order.
QStringList LoadPlaylistPaths(Tdbhouse& db);

// Reopens the roster query pzcx on the whole roster in iid order.
void OpenRoster(Tdbhouse& db);

// Whether the first-run rewrite of stored paths is still to come (qtcsb.one < 1).
bool RebaseDue(Tdbhouse& db);

} // namespace SetupData
