#pragma once

#include <QString>

class DbSession;

// The draw screen's background picture (single row of backb) and the
// pictures the look pages let the operator choose.
namespace BackgroundPicture {

// Why the picture at path cannot be shown; empty when it reads.
QString readError(const QString& path);

struct Choice {
    QString path;        // the stored path (in backphoto)
    QString error;       // why nothing was stored; empty when stored
    bool copied = false; // a new copy was made in backphoto
    bool ok() const { return error.isEmpty(); }
};

// Brings a chosen picture into backphoto without storing anything: it must
// read as a picture and is copied there unless it is there already (a
// different file of the same name is kept; the copy takes a free name). Used
// for the background and for the picture behind the photos.
Choice place(const QString& installDir, const QString& chosen);

// Takes a chosen picture as the background at once: it must read as a
// picture, it is copied into backphoto unless it is there already, and its
// path there is stored as the background. A
// picture that does not read or cannot be copied changes nothing. A failing
// statement throws DbError and takes back the copy it made.
Choice choose(DbSession& db, const QString& installDir, const QString& chosen);

} // namespace BackgroundPicture
