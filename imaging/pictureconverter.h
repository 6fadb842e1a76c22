#pragma once

#include "imaging/convertoptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Imaging {

struct ConvertResult {
    enum class Status {
        Ok,
        Unsupported, // no reader for the file's extension
        ReadFailed,  // the file could not be read or decoded
        TooLarge,    // more pixels than the limit
        WriteFailed, // the picture could not be encoded or saved
    };
    Status status = Status::Ok;
    QString reason;  // why, when not Ok
    QByteArray data; // the encoded picture (encodePicture only)

    bool ok() const { return status == Status::Ok; }
};

// Reads one picture, applies the options and encodes the result in memory.
// Thread-safe: several files may be encoded at once.
ConvertResult encodePicture(const QString& source, const ConvertOptions& options);

// Writes `data` to `target` through a temporary file renamed into place, so
// an interrupted write never leaves a truncated file under the target's name.
bool saveAtomically(const QString& target, const QByteArray& data, QString* reason);

// Converts one file: encodePicture() then saveAtomically(). The source is
// never overwritten; a target naming the source itself is refused.
ConvertResult convertPicture(const QString& source, const QString& target,
                             const ConvertOptions& options);

// The picture of a file shrunk to fit `box` (for previews and thumbnails),
// read with the converter's own reader and limits; null when unreadable.
QImage previewPicture(const QString& path, const QSize& box);

} // namespace Imaging
