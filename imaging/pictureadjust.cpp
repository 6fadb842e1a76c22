/*
 * Tone and colour steps on a Magick++ image. Brightness and contrast are straight lines on the
 * normalised RGB values, run through ImageMagick's polynomial function. Colour reduction quantizes
 * each mode to a fixed palette and depth. Each low-level MagickCore call fills its own exception
 * record, which is then raised through Magick++.
 */
#include "imaging/pictureadjust.h"

#include <Magick++.h>

#include <cmath>

namespace Imaging {
namespace {

// Red, green and blue together, so alpha is left alone by brightness.
constexpr auto kRgb = MagickCore::ChannelType(MagickCore::RedChannel | MagickCore::GreenChannel |
                                              MagickCore::BlueChannel);

// Owns one MagickCore exception record for a single call and frees it on every path, including
// when raise() throws.
class ExceptionGuard {
public:
    ExceptionGuard() : m_info(MagickCore::AcquireExceptionInfo()) {}
    ~ExceptionGuard() { MagickCore::DestroyExceptionInfo(m_info); }
    ExceptionGuard(const ExceptionGuard&) = delete;
    ExceptionGuard& operator=(const ExceptionGuard&) = delete;
    MagickCore::ExceptionInfo* get() { return m_info; }
    void raise() { Magick::throwException(m_info, true); }

private:
    MagickCore::ExceptionInfo* m_info;
};

// v -> a*v + b on normalised values, clamped to the quantum range.
void linear(Magick::Image& image, MagickCore::ChannelType channel, double a, double b) {
    // Gives this Image its own pixels before MagickCore writes into them, so other Image objects
    // sharing them are untouched.
    image.modifyImage();
    ExceptionGuard ex;
    const double params[] = {a, b};
    MagickCore::FunctionImageChannel(image.image(), channel, MagickCore::PolynomialFunction, 2,
                                     params, ex.get());
    ex.raise();
}

void dropAlpha(Magick::Image& image) {
    if (!image.matte())
        return;
    // Removing alpha blends onto the background colour, so transparent parts turn white.
    image.backgroundColor(Magick::Color("white"));
    image.alphaChannel(MagickCore::RemoveAlphaChannel);
    image.matte(false);
}

// A palette of at most `colors` entries, without dithering. Grey pictures
// keep grey entries in an RGB palette, which every writer stores as indexed.
void toPalette(Magick::Image& image, size_t colors) {
    image.colorSpace(MagickCore::sRGBColorspace);
    image.quantizeColorSpace(MagickCore::sRGBColorspace);
    image.quantizeColors(colors);
    image.quantizeDither(false);
    image.quantize();
}

} // namespace

void addBrightness(Magick::Image& image, int amount) {
    linear(image, kRgb, 1.0, amount / 255.0);
}

void applyContrast(Magick::Image& image, int amount) {
    // Worked numbers: amount 5 gives f = 1.5, amount -4 gives f = 1 - 2/10 = 0.8, and amount -100
    // gives f = 0, a flat picture at the mean.
    const double f = amount >= 0 ? 1.0 + amount / 10.0 : 1.0 - std::sqrt(double(-amount)) / 10.0;
    for (auto channel :
         {MagickCore::RedChannel, MagickCore::GreenChannel, MagickCore::BlueChannel}) {
        ExceptionGuard ex;
        double mean = 0, deviation = 0;
        MagickCore::GetImageChannelMean(image.constImage(), channel, &mean, &deviation, ex.get());
        ex.raise();
        using MagickCore::Quantum; // QuantumRange names it unqualified
        // The mean is brought to 0..1 to match linear's scale, and b = m(1 - f) keeps it fixed:
        // with m 0.4 and f 1.5, a value of 0.6 becomes 0.9 - 0.2 = 0.7.
        const double m = mean / double(QuantumRange);
        linear(image, channel, f, m * (1.0 - f));
    }
}

void reduceColors(Magick::Image& image, ColorMode mode) {
    if (mode == ColorMode::Unchanged) {
        // Unchanged only holds the depth to 8 bits a channel; colours and alpha stay.
        if (image.depth() > 8)
            image.depth(8);
        return;
    }
    if (mode != ColorMode::Bit32)
        dropAlpha(image);
    switch (mode) {
    case ColorMode::BlackWhite:
        image.colorSpace(MagickCore::GRAYColorspace);
        // toPalette does not dither, so the ordered dither here is what gives black and white its
        // pattern.
        image.orderedDither("o8x8");
        toPalette(image, 2);
        image.depth(1);
        break;
    case ColorMode::Gray16:
        image.colorSpace(MagickCore::GRAYColorspace);
        image.posterize(16);
        toPalette(image, 16);
        image.depth(4); // the 16 levels are exact in four bits

        break;
    case ColorMode::Gray256:
        image.colorSpace(MagickCore::GRAYColorspace);
        toPalette(image, 256);
        image.depth(8);
        break;
    case ColorMode::Colors16:
        toPalette(image, 16);
        image.depth(8);
        break;
    case ColorMode::Colors256:
        toPalette(image, 256);
        image.depth(8);
        break;
    case ColorMode::TrueColor:
        image.type(MagickCore::TrueColorType);
        image.depth(8);
        break;
    case ColorMode::Bit32:
        // Matte is set first so the 32-bit type has an alpha channel even for a picture that had
        // none.
        image.matte(true);
        image.type(MagickCore::TrueColorMatteType);
        image.depth(8);
        break;
    case ColorMode::Unchanged:
        break;
    }
}

bool isGrayMode(ColorMode mode) {
    return mode == ColorMode::BlackWhite || mode == ColorMode::Gray16 || mode == ColorMode::Gray256;
}

} // namespace Imaging
