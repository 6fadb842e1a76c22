#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Reads a photo for display, fitted into `box` with its proportions kept:
// larger photos are decoded scaled down while reading (fast for JPEG), and
// smaller ones are enlarged only when `enlarge` is set. The EXIF orientation
// is applied. A missing or undecodable file, or anything but a regular file
// (a pipe, a device), gives a null image.
namespace PhotoLoader {

QImage loadFitted(const QString& path, const QSize& box, bool enlarge);
QSize fittedSize(const QSize& picture, const QSize& box, bool enlarge);

// Largest picture (in megapixels) any decoder here will allocate for.
inline constexpr int kMaxMegapixels = 120;

} // namespace PhotoLoader
