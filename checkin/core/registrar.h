#pragma once

#include "datastore/checkinstore.h"

#include <QSize>
#include <QString>

#include "imaging/workgroup.h"

#include <atomic>
#include <mutex>

class DbSession;

// One registration that arrived in full: the name as typed and the photo
// file as uploaded (its extension says what kind of picture it is).
struct Registration {
    QString name;
    QString phone; // the phone's cookie
    QString address;
    QString photoFile;
};

struct RegistrationResult {
    enum class Status {
        Stored,
        AlreadyRegistered, // this phone has a participant in the roster
        NotAPicture,       // cannot be read or decoded (reason says why)
        TooManyPixels,
        Busy,   // the database stayed locked longer than the wait allows
        Failed, // the photo could not be written or the database failed
    };
    Status status = Status::Failed;
    QString reason;
    Arrival arrival; // Stored: the new participant; AlreadyRegistered: the earlier one
};

// Turns uploads into roster entries, the way the photo import does: the
// picture is decoded (pixel limit, EXIF orientation) and stored at the
// roster's photo size (never enlarged) through the import's Prepare, then its row, numbered
// highest + 1, and its arrival land in one transaction with the file moved
// into place. Safe to call from many threads: a few pictures are prepared at
// once, the database is written one registration at a time, and a database
// another program keeps locked is waited for.
class Registrar {
public:
    struct Options {
        QSize photoSize{640, 480};
        quint64 pixelLimit = 50'000'000;
        int preparing = 0;          // pictures decoded at once; 0: one per core
        int busyDeadlineMs = 60000; // how long a locked database is waited for
        bool allowRepeat = false;   // one phone may register several people
    };

    // db is this registrar's own connection; workDir holds its temporary files.
    Registrar(DbSession& db, const QString& installDir, const QString& workDir,
              const Options& options);

    void setAllowRepeat(bool allow) { m_allowRepeat = allow; }
    bool allowRepeat() const { return m_allowRepeat; }

    RegistrationResult registerUpload(const Registration& r);

    // The phone's participant, when it has one and may not register again
    // (none when the database cannot tell now: registering looks again).
    Arrival blockingArrival(const QString& phone);

    // Removes check-in photos that no roster row or arrival names (left by a
    // program that was killed while storing one). Holds the write lock while
    // it looks, so no other program is half way through storing. Returns
    // how many files went.
    int removeOrphans();

    // Times a registration found the database locked and tried again.
    qint64 busyRetries() const { return m_busyRetries; }

    // The size photos join the roster at: the stored roster.photoSize, else
    // 640 x 480 (the import's conversion size when nothing else is chosen).
    // Throws DbError.
    static QSize RosterPhotoSize(DbSession& db);
    // What an upload of the given upright size is stored at: the roster's
    // size, cut around the centre, but never larger than the upload in
    // either direction (a small picture is not enlarged).
    static QSize StoredSize(const QSize& upload, const QSize& rosterSize);
    // Check-in photos are named "checkin_<n>.jpg" ("checkin_<n>_2.jpg", ...
    // when a row already owns the name).
    static bool IsCheckinPhotoName(const QString& fileName);

private:
    RegistrationResult commit(const Registration& r, const QString& prepared);

    DbSession& m_db;
    QString m_installDir;
    QString m_workDir;
    Options m_options;
    std::atomic<bool> m_allowRepeat;
    std::atomic<qint64> m_busyRetries{0};
    std::atomic<qint64> m_serial{0};
    std::mutex m_dbMutex;
    // The pictures are decoded on the budget's check lane, a few at a time:
    // their large buffers stay in those threads' memory instead of every
    // server thread's.
    Imaging::WorkGroup m_preparing;
};
