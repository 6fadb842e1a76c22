#pragma once

#include "imaging/pictureheader.h"

#include <QByteArray>
#include <QString>

namespace Imaging {

// What a picture file holds, as the converter's log and the previews report it.
struct PictureInfo {
    bool valid = false;
    QByteArray magick;   // "JPEG", "PNG", "TIFF", ...
    QString description; // e.g. "Portable Network Graphics (PNG)"
    int width = 0;       // as the picture is meant to be seen (EXIF orientation applied)
    int height = 0;
    int dpi = 0;
    int jpegQuality = 0;
    PictureHeader header;
    QString error; // why the picture could not be read
};

// Reads only what the header tells; the pixels are not decoded. Formats
// that cannot be told from their content (TGA, ICO) need `magickHint`.
PictureInfo describePicture(const QByteArray& data, const QByteArray& magickHint = {});
PictureInfo readPictureInfo(const QString& path);

} // namespace Imaging
