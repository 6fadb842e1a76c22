#pragma once

#include <QSize>
#include <QString>

// Lays out a complete installation in a folder: database, working folders,
// participant photos with names, prizes, background, frame picture, three
// music tracks and a winner sound, with stored paths pointing into it.
struct DemoOptions {
    QString folder;
    int participants = 200;
    QSize photoSize{480, 640};
    int distinctPhotos = 300; // more participants share these through hard links
    bool force = false;       // replace a database that already holds a roster
    bool quiet = false;
    QString title;            // the draw screen's title; empty: the demo's own
    QString firstPrize;       // the first prize's name; empty: the demo's own
    bool checkinCode = false; // the draw screen shows a running check-in's code
    int signinWall = -1;      // >= 0: the wall is on and this many participants checked in
    int perPress = 1;         // the first prize draws this many at a press (and has as many)
};

// Returns false with a reason (kept installation or failure) in *message.
bool makeDemoInstallation(const DemoOptions& options, QString* message);

// Deterministic Chinese name for participant n (1-based).
QString demoName(int n);
