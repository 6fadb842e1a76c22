#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// Whether a picture file decodes completely, before it joins the roster.
namespace PictureCheck {

// Default most pixels a roster picture may have; larger ones are refused
// before any pixel is decoded.
inline constexpr quint64 kPixelLimit = 100'000'000;

struct Outcome {
    bool ok = false;
    QString reason; // why not, when !ok
    QSize size;     // as stored (also when it is over the limit)
};

// Reads the header (refusing more than pixelLimit pixels), then decodes the
// whole picture (a JPEG at a reduced scale, which still reads every byte).
// Empty, truncated or damaged files and files that are no picture fail.
// Thread-safe.
Outcome Decode(const QString& path, quint64 pixelLimit = kPixelLimit);

} // namespace PictureCheck
