#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

// Adjustments of the picture editor. Each takes a picture and returns the
// adjusted copy; the input is never changed. Results are 32-bit RGB (ARGB
// when the input has an alpha channel, which is kept as it is).
namespace Imaging::Edit {

// Called with 0..100 while an adjustment runs.
using Progress = std::function<void(int percent)>;

// Scales each colour channel so that the three channel averages become equal
// to the highest of them.
QImage whiteBalanceGrayWorld(const QImage& picture, const Progress& progress = {});

// Scales each colour channel so that the nearly white pixels (saturation at
// most 0.25, value at least 60 % of the brightest value) become pure white.
// A picture without such pixels is returned unchanged.
QImage whiteBalanceAutoWhite(const QImage& picture, const Progress& progress = {});

// Works on hue, saturation and value; the hue stays. Saturation and value are
// each stretched over the full range through a curve built from their
// histogram: the level below which all but `factor` / 2 of the pixels lie
// becomes the maximum, lower levels are scaled in proportion, higher ones are
// held at the maximum. Factors are clamped to 0..1; 0 stretches only up to the
// picture's own maximum. The result is never less saturated or darker.
QImage adjustLumSatHistogram(const QImage& picture, double saturationFactor, double valueFactor,
                             const Progress& progress = {});

// Clarity: stretches the value (brightness) histogram at both ends, so that
// `factor` / 2 of the pixels become black and as many full brightness, and
// the levels between spread over the full range. Hue and saturation stay.
QImage contrastHistogram(const QImage& picture, double factor, const Progress& progress = {});

// The factor that a box of whole percent gives: its value ÷ 100, where text
// that is not a whole number counts as 0.
double factorFromPercentText(const QString& text);

// Offsets added to the red, green and blue channels (each held to 0..255).
struct ChannelOffsets {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool any() const { return red != 0 || green != 0 || blue != 0; }
    bool operator==(const ChannelOffsets& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};
QImage applyChannelOffsets(const QImage& picture, ChannelOffsets offsets);

// A quarter turn, clockwise or anticlockwise; width and height swap.
QImage rotateQuarter(const QImage& picture, bool clockwise);

// The part of the picture inside `selection` (clipped to the picture), at full
// resolution. Null when the selection does not cover any pixel.
QImage cutOut(const QImage& picture, const QRect& selection);

} // namespace Imaging::Edit
