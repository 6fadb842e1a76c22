#pragma once

#include "imaging/convertoptions.h"

#include <QImage>

namespace Magick {
class Image;
}

// Geometry on 8-bit pictures (Format_RGB888 or Format_Grayscale8), the form
// the JPEG reader gives: turning, mirroring and cutting.
namespace Imaging {

// The picture transposed (rows become columns) when asked, then mirrored
// left to right and top to bottom when asked.
QImage remapped(const QImage& image, bool transpose, bool flipX, bool flipY);

// The picture as meant to be seen, for an EXIF orientation 1..8.
QImage oriented(const QImage& image, int orientation);

// The picture turned counter-clockwise by 90, 180 or 270 degrees.
QImage turnedCounterClockwise(const QImage& image, int degrees);

// The picture cut to `size` around its centre.
QImage cutAroundCentre(const QImage& image, const QSize& size);

// An ImageMagick picture holding the same pixels (grey or RGB).
Magick::Image toMagick(const QImage& image);

} // namespace Imaging
