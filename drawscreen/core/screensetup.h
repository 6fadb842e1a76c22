#pragma once

#include <QString>
#include <QStringList>

class Tdbhouse;

// Look of the draw screen as stored (one row).
struct ScreenLook {
    int ztdx = 40; // font size (points) of title and prize caption
    QString ztlx;  // font name
    int ztys = 1;  // colour index 0..15
    QString btmc;  // title
    int leftr = 144, topr = 15;
    int zpleft = 130, zptop = 100, zpcd = 791, zpkd = 513; // photo frame
    bool stretch = true;                                   // enlarge small photos to the frame
    QString zppath;                                        // picture behind the photos
};

// Everything the draw screen reads once when it is shown.
struct ScreenSetup {
    QString backpath;
    ScreenLook look;
    int autoStopMs = 10000;
    int rollIntervalMs = 100;
    qint64 highestPhotoNo = 0;
    QStringList playlist; // in play order
    bool playBackgroundMusic = false;
    bool playWinnerSound = false;
    QString winnerSoundPath;
};

// Reads the draw screen's set-up through the data module. Throws DbError.
ScreenSetup LoadScreenSetup(Tdbhouse& db);
