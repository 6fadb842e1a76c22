#pragma once

#include "imaging/convertoptions.h"

#include <QString>
#include <QStringList>

namespace Qxconv {

// The items of the converter window's lists, in list order.
QStringList outputTypeItems();      // "Bitmap files (*.bmp)", ...
QStringList outputColorItems();     // "Black and White", ...
QStringList tiffCompressionItems(); // "TIFF_UNCOMPRESSED", ...
QStringList pngCompressionItems();  // "0" .. "9"
QStringList jpegQualityItems();     // "0", "5" .. "10", "15" .. "100"
QStringList filterItems();          // "None", "Triangle", ...

inline constexpr int kDefaultOutputType = 1;      // JPEG: what suits photos
inline constexpr int kDefaultOutputColor = 5;     // true colour
inline constexpr int kDefaultTiffCompression = 5; // LZW
inline constexpr int kDefaultPngCompression = 5;
inline constexpr int kDefaultJpegQuality = 22; // "90"

// The choices of the window's target side as the controls hold them; -1
// stands for a list with nothing chosen.
struct TargetChoices {
    int outputType = kDefaultOutputType;
    int outputColor = kDefaultOutputColor;
    int tiffCompression = kDefaultTiffCompression;
    int pngCompression = kDefaultPngCompression;
    int jpegQuality = kDefaultJpegQuality;
    bool resize = true;
    int filter = 0;
    QString width; // text of the width box; not a number counts as 0
    QString height;
    bool rotate90 = false;
    int brightness = 2; // 0 increase, 1 decrease, 2 unchanged
    int contrast = 2;
    int amount = 50;
};

Imaging::ConvertOptions toConvertOptions(const TargetChoices& choices);

} // namespace Qxconv
