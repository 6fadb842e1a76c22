#pragma once

#include <QByteArray>
#include <QString>

namespace Magick { class Exception; }

namespace imaging {

// Starts ImageMagick once per process; every entry point of this library calls it.
void ensureMagick();

// Limits ImageMagick's own threads (0 restores the default). A batch that
// already converts several files at once sets 1 so the cores are not
// oversubscribed.
void setMagickThreads(unsigned threads);

// The ImageMagick format that a file name's extension names, when its reader
// is one we accept for pictures (empty otherwise).
QByteArray readerForExtension(const QString& fileName);
bool isAcceptedPictureFormat(const QByteArray& magick);

// The message of a Magick++ exception without its "Magick:" prefix and source location.
QString magickReason(const Magick::Exception& e);

} // namespace imaging
