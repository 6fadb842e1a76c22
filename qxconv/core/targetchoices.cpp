#include "qxconv/core/targetchoices.h"

#include <algorithm>

namespace Qxconv {

QStringList outputTypeItems() {
    return {QStringLiteral("Bitmap files (*.bmp)"), QStringLiteral("JPEG files (*.jpg)"),
            QStringLiteral("PNG files (*.png)"),    QStringLiteral("TIF Files (*.tif)"),
            QStringLiteral("GIF Files (*.gif)"),    QStringLiteral("PCX Files (*.pcx)"),
            QStringLiteral("TGA Files (*.tga)"),    QStringLiteral("WMF Files (*.wmf)"),
            QStringLiteral("ICO Files (*.ico)")};
}

QStringList outputColorItems() {
    return {QStringLiteral("Black and White"),
            QStringLiteral("16 Shades of Gray"),
            QStringLiteral("256 Shades of Gray"),
            QStringLiteral("16 Colors"),
            QStringLiteral("256 Colors"),
            QStringLiteral("True Color"),
            QStringLiteral("32 Bit")};
}

QStringList tiffCompressionItems() {
    return {QStringLiteral("TIFF_UNCOMPRESSED"), QStringLiteral("TIFF_CCITT1D"),
            QStringLiteral("TIFF_G3FAX1D"),      QStringLiteral("TIFF_G3FAX2D"),
            QStringLiteral("TIFF_G4FAX"),        QStringLiteral("TIFF_LZW"),
            QStringLiteral("TIFF_PACKBITS")};
}

QStringList pngCompressionItems() {
    QStringList items;
    for (int i = 0; i <= 9; ++i)
        items << QString::number(i);
    return items;
}

QStringList jpegQualityItems() {
    QStringList items{QStringLiteral("0")};
    for (int q = 5; q <= 10; ++q)
        items << QString::number(q);
    for (int q = 15; q <= 100; q += 5)
        items << QString::number(q);
    return items;
}

QStringList filterItems() {
    return {QStringLiteral("None"),       QStringLiteral("Triangle"), QStringLiteral("Hermite"),
            QStringLiteral("Bell"),       QStringLiteral("Spline"),   QStringLiteral("Lanczos3"),
            QStringLiteral("Mitchell"),   QStringLiteral("Nearest"),  QStringLiteral("Linear"),
            QStringLiteral("FastLinear"), QStringLiteral("Bilinear"), QStringLiteral("Bicubic")};
}

Imaging::ConvertOptions toConvertOptions(const TargetChoices& c) {
    using namespace Imaging;
    ConvertOptions o;
    o.type = OutputType(std::clamp(c.outputType, 0, 8));
    o.color =
        c.outputColor >= 0 && c.outputColor <= 6 ? ColorMode(c.outputColor) : ColorMode::Unchanged;
    o.tiffCompression = TiffCompression(std::clamp(c.tiffCompression, 0, 6));
    o.pngCompression = std::clamp(c.pngCompression, 0, 9);
    const QStringList qualities = jpegQualityItems();
    o.jpegQuality = c.jpegQuality >= 0 && c.jpegQuality < qualities.size()
                        ? qualities[c.jpegQuality].toInt()
                        : 90;
    const bool resize = c.resize && c.filter >= 0 && c.filter <= 11;
    o.resize = resize ? ResizeMode::Exact : ResizeMode::Off;
    o.filter = resize ? ResampleFilter(c.filter) : ResampleFilter::None;
    o.width = c.width.trimmed().toInt();
    o.height = c.height.trimmed().toInt();
    o.rotation = c.rotate90 ? 90 : 0;
    const int amount = std::clamp(c.amount, 0, 100);
    o.brightness = c.brightness == 0 ? amount : c.brightness == 1 ? -amount : 0;
    o.contrast = c.contrast == 0 ? amount : c.contrast == 1 ? -amount : 0;
    return o;
}

} // namespace Qxconv
