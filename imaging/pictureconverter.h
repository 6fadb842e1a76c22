#pragma once

#include "imaging/convertoptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace Imaging {

struct ConvertResult {
    enum class Status {
        Ok,
        Unsupported, // no reader for the file's extension
        ReadFailed,  // the file could not be read, or is no picture
        Damaged,     // a picture whose data are cut off or garbled
        TooLarge,    // more pixels or memory than a picture may take
        WriteFailed, // the picture could not be encoded or saved
    };
    Status status = Status::Ok;
    QString reason;    // why, in plain words, when not Ok
    QByteArray data;   // the encoded picture (encodePicture only)
    QByteArray format; // the format written ("JPEG", "TGA", ...), to read it back
    QStringList notes; // what the conversion did beyond the options, one fact a line

    bool ok() const { return status == Status::Ok; }
};

// Reads one picture, applies the options and encodes the result in memory.
// Thread-safe: several files may be encoded at once; together they stay
// within the process's PixelBudget, waiting for room when it is taken.
ConvertResult encodePicture(const QString& source, const ConvertOptions& options);

// Why a file could not be saved, and whether the files after it would fail
// the same way (their folder is missing or cannot be written, or the disk
// is full).
struct SaveError {
    QString reason;
    bool stopsTheRest = false;
};

// Writes `data` to `target` through a temporary file renamed into place, so
// an interrupted write never leaves a truncated file under the target's name.
bool saveAtomically(const QString& target, const QByteArray& data, SaveError* error);
bool saveAtomically(const QString& target, const QByteArray& data, QString* reason = nullptr);

// Converts one file: encodePicture() then saveAtomically(). The source is
// never overwritten; a target naming the source itself is refused.
ConvertResult convertPicture(const QString& source, const QString& target,
                             const ConvertOptions& options);

// The picture of a file, upright and shrunk (or enlarged) to fit `box`, read
// with the converter's own readers and limits.
struct Preview {
    QImage image;   // null when the picture cannot be shown
    QString reason; // why not
    QSize upright;  // the picture's own size as it is meant to be seen
};
Preview previewOf(const QString& path, const QSize& box);
QImage previewPicture(const QString& path, const QSize& box); // previewOf(...).image

} // namespace Imaging
