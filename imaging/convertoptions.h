#pragma once

#include <QByteArray>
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
    Exact, // stretched to exactly width x height, whatever the picture's proportions
    Fit,   // the largest size with the picture's proportions inside width x height
    Fill,  // the smallest size with the picture's proportions that covers width x
           // height, then cut to it around the centre
};

// Pictures bigger than this many pixels (after shrink-on-load) are refused.
inline constexpr quint64 kDefaultPixelLimit = 100'000'000;

// Icons hold at most this many pixels each way.
inline constexpr int kMaxIconSide = 256;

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
    int rotation = 0;   // degrees counter-clockwise after the resize: 0, 90, 180 or 270
    int brightness = 0; // -100..100, added to red, green and blue (0..255 scale)
    int contrast = 0;   // -100..100: more (above 0) or less (below 0) contrast
    int dpi = 0;        // resolution written into the file; 0: none of our own
    quint64 pixelLimit = kDefaultPixelLimit;
};

QString outputExtension(OutputType type); // ".jpg"
QByteArray formatName(OutputType type);   // "JPEG", the name its reader goes by

} // namespace Imaging
