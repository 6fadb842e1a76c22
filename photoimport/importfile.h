#pragma once

#include "imaging/convertoptions.h"
#include "photoimport/picturecheck.h"

#include <QDate>
#include <QString>

#include <functional>

class DbSession;

// One file of a batch import, in two steps: Prepare (decoding, conversion,
// copying into a temporary file; any thread) and Commit (the roster row and
// the file's final place; the database's thread).
namespace ImportFile {

struct Options {
    bool convert = true; // false: the file is copied as it is
    int width = 640;     // conversion target; 0 or less keeps the picture's size
    int height = 480;
    // Fit: inside width x height with the picture's proportions; Fill: cover
    // it and cut the rest around the centre; Exact: stretched to it.
    Imaging::ResizeMode resize = Imaging::ResizeMode::Fit;
    int dpi = 200; // written into the converted JPEG
    quint64 pixelLimit = PictureCheck::kPixelLimit;
    QDate today = QDate::currentDate();
};

struct Prepared {
    QString source;
    QString tempFile; // the picture ready to move into the photo folder
    bool ok = false;
    QString reason;           // why not, when !ok
    bool tooLarge = false;    // refused for more pixels than the limit
    bool writeFailed = false; // the picture was read but could not be written
};

enum class Status {
    Imported,
    Duplicate,   // a roster row already refers to the photo file it would get
    NotAPicture, // not one of the picture types the import takes
    Failed,      // cannot be read, decoded or written
};

struct Outcome {
    QString source;
    Status status = Status::Failed;
    QString reason;
    qint64 tpid = 0;
    qint64 iid = 0; // the roster row's key
    QString pzpath;
    QString xm;
};

// Where the file goes in the photo folder.
QString TargetPath(const QString& installDir, const QString& source, const Options& options);

// Checks that the picture decodes in full (within the pixel limit), then
// converts it (upright, resized as the options say, point sampled, JPEG
// quality 95 at the options' dpi) or copies it into tempFile.
Prepared Prepare(const QString& source, const QString& tempFile, const Options& options);

// Skips the file when its target is already in the roster; otherwise, in one
// transaction: renumbers, inserts the row numbered highest + 1 and moves the
// prepared picture to its target (replacing a file no row refers to).
// Throws DbError; the roster and the photo folder are then as before.
Outcome Commit(DbSession& db, const QString& installDir, const Prepared& prepared,
               const Options& options);

// The photo file a picture gets for its number.
using TargetFor = std::function<QString(DbSession& db, qint64 tpid)>;

// The photo folder's path for fileName, or for its first "_n" variant
// (PhotoNames::NumberedFileName) that no roster row refers to. Read it inside
// the row's transaction, so that no two rows get the same file.
QString FreePhotoPath(DbSession& db, const QString& installDir, const QString& fileName);

// Like Commit, for a picture that brings its own name rather than a file
// name: renumbers, inserts the row numbered highest + 1 with the name as
// given and moves the prepared picture to target(n), in one transaction (a
// savepoint inside the caller's). Throws DbError; the roster and the photo
// folder are then as before.
Outcome CommitNamed(DbSession& db, const Prepared& prepared, const QString& xm,
                    const TargetFor& target, const Options& options);

} // namespace ImportFile
