#pragma once

#include "imaging/convertoptions.h"

namespace Magick {
class Image;
}

namespace Imaging {

// Adds `amount` (on the 0..255 scale) to red, green and blue, held to the range.
void addBrightness(Magick::Image& image, int amount);

// Spreads each channel around its own mean: v -> m + (v - m) * f with
// f = 1 + a/10 for a >= 0 and f = 1 - sqrt(-a)/10 for a < 0.
void applyContrast(Magick::Image& image, int amount);

// Brings the picture to the colour mode and the matching depth.
void reduceColors(Magick::Image& image, ColorMode mode);

bool isGrayMode(ColorMode mode);

} // namespace Imaging
