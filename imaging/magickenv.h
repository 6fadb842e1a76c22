#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtGlobal>

namespace Magick {
class Exception;
}

namespace Imaging {

// Starts ImageMagick once per process; every entry point of this library calls
// it. ImageMagick then keeps at most kMagickMemory of pictures in memory, all
// its pictures together; the pixels of larger ones live in a temporary file.
void ensureMagick();
inline constexpr quint64 kMagickMemory = 224ull << 20;
// What ImageMagick takes besides its pictures while it works on them (the
// readers' rows, the colour tree of a palette).
inline constexpr quint64 kMagickWorkMemory = 32ull << 20;
// A writer that reduces a picture to a palette itself dithers it, with a
// nearest-colour table of 2^24 entries that ImageMagick allocates whatever
// the picture's size.
inline constexpr quint64 kMagickDitherMemory = 128ull << 20;

// The ImageMagick format that a file name's extension names, when its reader
// is one we accept for pictures (empty otherwise).
QByteArray readerForExtension(const QString& fileName);
bool isAcceptedPictureFormat(const QByteArray& magick);

// A picture file read into memory and pinged (its header only): the reader
// its extension names, the format its content really has, its stored size and
// whether its orientation tag turns it by a quarter.
struct PictureProbe {
    QString reason;           // empty when the file is a picture we read
    bool unsupported = false; // the extension names no picture type we read
    QByteArray reader;
    QByteArray format;
    QByteArray bytes;    // the whole file
    QSize size;          // as stored, before the orientation is applied
    int orientation = 1; // EXIF orientation 1..8; 5..8 turn the picture by a quarter
    bool turned = false;
    QSize upright() const { return turned ? size.transposed() : size; }
    bool ok() const { return reason.isEmpty(); }
};
PictureProbe probePicture(const QString& path);

// The message of a Magick++ exception in plain words: without the program
// name in front, the quoted (often empty) file name and the source location,
// and the library's terse phrases said the way a user understands them.
QString magickReason(const Magick::Exception& e);
QString plainReason(const QString& magickText);

} // namespace Imaging
