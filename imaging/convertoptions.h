#pragma once

#include <QString>
#include <QtGlobal>

namespace Imaging {

enum class OutputType { Bmp, Jpeg, Png, Tiff, Gif, Pcx, Tga, Wmf, Ico };

// Colour reduction applied last, just before writing.
enum class ColorMode {
    Unchanged = -1,
    BlackWhite,
    Gray16,
    Gray256,
    Colors16,
    Colors256,
    TrueColor,
    Bit32
};

enum class TiffCompression { None, Ccitt1D, G3Fax1D, G3Fax2D, G4Fax, Lzw, PackBits };

enum class ResampleFilter {
    None,
    Triangle,
    Hermite,
    Bell,
    Spline,
    Lanczos3,
    Mitchell,
    Nearest,
    Linear,
    FastLinear,
    Bilinear,
    Bicubic
};

enum class ResizeMode {
    Off,
    Exact, // exactly width x height, whatever the picture's proportions
    Fit,   // the largest size with the picture's proportions inside width x height
    Fill,  // exactly width x height: the picture covers it, proportions kept, centre kept
};

enum class Adjust { Increase, Decrease, Unchanged };

// Pictures bigger than this many pixels (after shrink-on-load) are refused.
inline constexpr quint64 kDefaultPixelLimit = 100'000'000;

struct ConvertOptions {
    OutputType type = OutputType::Jpeg;
    ColorMode color = ColorMode::Unchanged;
    TiffCompression tiffCompression = TiffCompression::Lzw;
    int pngCompression = 5; // zlib level 0..9
    int jpegQuality = 90;   // 0..100
    ResizeMode resize = ResizeMode::Off;
    ResampleFilter filter = ResampleFilter::Lanczos3;
    int width = 0;
    int height = 0;
    bool rotate90 = false; // a quarter turn counter-clockwise, after the resize
    Adjust brightness = Adjust::Unchanged;
    Adjust contrast = Adjust::Unchanged;
    int amount = 0; // 0..100, shared by brightness and contrast
    quint64 pixelLimit = kDefaultPixelLimit;
    // A damaged picture (truncated, corrupt data) fails instead of being read
    // as far as it goes, and the limit counts the pixels as stored, before
    // any shrink-on-load.
    bool strict = false;
};

QString outputExtension(OutputType type); // ".jpg"

} // namespace Imaging
