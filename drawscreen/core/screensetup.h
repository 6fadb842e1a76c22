#pragma once

#include "datastore/lookstore.h"

#include <QString>
#include <QStringList>

class DbSession;

// Everything the draw screen reads once when it is shown.
struct ScreenSetup {
    QString backpath;
    Look look;
    int autoStopMs = 10000;
    int rollIntervalMs = 100;
    qint64 highestPhotoNo = 0;
    QStringList playlist; // in play order
    bool playBackgroundMusic = false;
    bool playWinnerSound = false;
    QString winnerSoundPath;
    bool showRollingName = true;     // under the rolling photo
    bool showWinnerName = true;      // large, when the roll stops
    bool untargetableFinish = false; // the winner picked at the press, shown slowing down
};

// Reads the draw screen's set-up through the stores. Throws DbError.
ScreenSetup LoadScreenSetup(DbSession& db);
