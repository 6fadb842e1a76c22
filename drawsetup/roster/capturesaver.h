#pragma once

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

class DbSession;

// Turns a captured picture into a roster entry: the photo file in the photo
// folder and its row, numbered after the highest photo.
namespace CaptureSaver {

// JPEG of quality 90, 24-bit colour, baseline. Empty (and why) on failure.
QByteArray EncodeJpeg(const QImage& picture, QString* error = nullptr);

// The photo file for number tpid that no roster row refers to: "<n>.jpg", or
// "<n>_2.jpg", "<n>_3.jpg", ... when a row (after deletes and renumbering)
// already owns that name. A file nobody refers to may be replaced.
QString FreePhotoPath(DbSession& db, const QString& installDir, qint64 tpid);

struct Result {
    bool ok = false;
    QString error; // why not, when !ok
    qint64 tpid = 0;
    QString pzpath;
    QString xm;
    QString pdxm;
};

// Renumbers the roster, numbers the photo highest + 1, writes it to a free
// photo file and inserts its row, all in one transaction: either the row and
// its file are there, or neither is. An empty name becomes the number.
Result SavePhoto(DbSession& db, const QString& installDir, const QImage& picture,
                 const QString& enteredName, const QDate& today);

} // namespace CaptureSaver
