#include "qxconv/core/targetchoices.h"

#include <algorithm>

namespace Qxconv {

QStringList outputTypeItems() {
    return {QStringLiteral("位图文件 (*.bmp)"), QStringLiteral("JPEG 文件 (*.jpg)"),
            QStringLiteral("PNG 文件 (*.png)"), QStringLiteral("TIF 文件 (*.tif)"),
            QStringLiteral("GIF 文件 (*.gif)"), QStringLiteral("PCX 文件 (*.pcx)"),
            QStringLiteral("TGA 文件 (*.tga)"), QStringLiteral("WMF 文件 (*.wmf)"),
            QStringLiteral("ICO 文件 (*.ico)")};
}

QStringList outputColorItems() {
    return {QStringLiteral("黑白"),  QStringLiteral("16级灰度"), QStringLiteral("256级灰度"),
            QStringLiteral("16色"),  QStringLiteral("256色"),    QStringLiteral("真彩色"),
            QStringLiteral("32位色")};
}

QStringList tiffCompressionItems() {
    return {QStringLiteral("不压缩"),
            QStringLiteral("CCITT 一维（黑白）"),
            QStringLiteral("G3 传真一维（黑白）"),
            QStringLiteral("G3 传真二维（黑白）"),
            QStringLiteral("G4 传真（黑白）"),
            QStringLiteral("LZW"),
            QStringLiteral("PackBits")};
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
    return {QStringLiteral("无"),       QStringLiteral("三角形"), QStringLiteral("Hermite"),
            QStringLiteral("钟形"),     QStringLiteral("样条"),   QStringLiteral("Lanczos3"),
            QStringLiteral("Mitchell"), QStringLiteral("最近邻"), QStringLiteral("线性"),
            QStringLiteral("快速线性"), QStringLiteral("双线性"), QStringLiteral("双三次")};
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
