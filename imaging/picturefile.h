#pragma once

#include <QImage>
#include <QString>

// Reading and writing the one picture the editor works on, in any format the
// import accepts (through ImageMagick).
namespace Imaging::Edit {

struct ReadResult {
    QImage picture; // upright (orientation tag applied), 32-bit
    QString reason; // why it could not be read, when the picture is null

    bool ok() const { return !picture.isNull(); }
};

// Largest picture the editor opens, in pixels.
inline constexpr qint64 kMaxEditPixels = qint64(120) * 1000 * 1000;

ReadResult readPicture(const QString& path);

// Encodes `picture` in the format that the target's extension names (JPEG at
// quality 80, BMP as 24-bit when opaque) and puts it in place of `path`
// through a temporary file in the same folder, so a failed write leaves the
// old file whole. False, with the reason, when it cannot be written.
bool writePicture(const QString& path, const QImage& picture, QString* reason);

} // namespace Imaging::Edit
