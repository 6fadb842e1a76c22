/*
 * Turns picture facts and option values into the fixed texts shown in the log and in tooltips, and
 * fits paths for display. Both tooltip hints share one body built from the picture's description,
 * size and bits per pixel; the source hint adds its palette size.
 */
#include "qxconv/core/batchtext.h"

#include "imaging/pictureinfo.h"

#include <QDir>

namespace Qxconv {
namespace {

// Column width of one character: code points below 0x80 take one column, all others take two.
int widthOf(QChar c) {
    return c.unicode() < 0x80 ? 1 : 2;
}

// The colour count of ColorCountText in the hint's words.
QString colorCountWords(int bitsPerPixel) {
    // 16, 24 and 32 bits get their own wording; any other count reuses ColorCountText when that
    // text starts with a digit, and a fixed word for unknown otherwise.
    switch (bitsPerPixel) {
    case 16:
        return QStringLiteral("65536");
    case 24:
        return QStringLiteral("1600万");
    case 32:
        return QStringLiteral("1600万（带透明度）");
    default:
        break;
    }
    const QString count = ColorCountText(bitsPerPixel);
    return count.front().isDigit() ? count : QStringLiteral("未知");
}

QString commonHint(const Imaging::PictureInfo& info) {
    // Bits per pixel are bits per sample times samples per pixel, e.g. 8 x 3 = 24.
    return QStringLiteral("文件类型：%1\n尺寸：%2 x %3 像素\n颜色：%4 色")
        .arg(info.description)
        .arg(info.width)
        .arg(info.height)
        .arg(colorCountWords(info.header.bitsPerSample * info.header.samplesPerPixel));
}

} // namespace

QString ColorCountText(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return QStringLiteral("2");
    case 2:
        return QStringLiteral("4");
    case 3:
        return QStringLiteral("8");
    case 4:
        return QStringLiteral("16");
    case 5:
        return QStringLiteral("32");
    case 6:
        return QStringLiteral("64");
    case 7:
        return QStringLiteral("128");
    case 8:
        return QStringLiteral("256");
    case 16:
        return QStringLiteral("65,536");
    case 24:
        return QStringLiteral("16 Million");
    case 32:
        return QStringLiteral("32 Million");
    default:
        return QStringLiteral("Unknown");
    }
}

QString WithTrailingBackslash(const QString& path) {
    const QString separator = QDir::separator();
    // Both the native separator and '/' count as closing, so a path already ending in '/' is
    // returned unchanged.
    return path.endsWith(separator) || path.endsWith(QLatin1Char('/')) ? path : path + separator;
}

QString ShortenMiddle(const QString& text, int maximum) {
    int total = 0;
    for (QChar c : text)
        total += widthOf(c);
    if (total <= maximum)
        return text;
    // The head gets maximum/2 - 2 columns and the tail maximum/2 - 1, leaving three for the dots.
    // For maximum 20 and 30 ASCII characters that is the first 8, "...", then the last 9. A
    // two-column character that would overflow a part ends that part, so the result can be
    // narrower.
    const int headWidth = maximum / 2 - 2, tailWidth = maximum / 2 - 1;
    QString head, tail;
    int used = 0;
    for (int i = 0; i < text.size() && used + widthOf(text[i]) <= headWidth; ++i) {
        used += widthOf(text[i]);
        head += text[i];
    }
    used = 0;
    for (int i = text.size() - 1; i >= 0 && used + widthOf(text[i]) <= tailWidth; --i) {
        used += widthOf(text[i]);
        tail.prepend(text[i]);
    }
    return head + QStringLiteral("...") + tail;
}

QString colorModeLogLine(Imaging::ColorMode mode) {
    using Imaging::ColorMode;
    switch (mode) {
    case ColorMode::BlackWhite:
        return QStringLiteral("Converting to black & white ordered ...");
    case ColorMode::Gray16:
        return QStringLiteral("Converting to 16 shades of gray ...");
    case ColorMode::Gray256:
        return QStringLiteral("Converting to 256 shades of gray ...");
    case ColorMode::Colors16:
        return QStringLiteral("Converting to 16 colors ...");
    case ColorMode::Colors256:
        return QStringLiteral("Converting to 256 colors ...");
    case ColorMode::TrueColor:
        return QStringLiteral("Converting to 24 bit  ...");
    case ColorMode::Bit32:
        return QStringLiteral("Converting to 32 bit  ...");
    case ColorMode::Unchanged:
        break;
    }
    // Unchanged, and any value not listed above, gives an empty line.
    return {};
}

QString tiffCompressionText(int compression, bool fax2D) {
    switch (compression) {
    case 1:
        return QStringLiteral("Uncompressed TIFF");
    case 2:
        return QStringLiteral("TIFF_CCITT1D Bilevel Huffman compression");
    case 3:
        return fax2D ? QStringLiteral("Bilevel Group 3 CCITT compression, bidimensional")
                     : QStringLiteral("Bilevel Group 3 CCITT compression, monodimensional");
    case 4:
        return QStringLiteral("Bilevel Group 4 CCITT compression, bidimensional");
    case 5:
        return QStringLiteral("LZW compression");
    case 32773:
        return QStringLiteral("RLE compression");
    default:
        // Codes without a listed name, e.g. 7, give "Compression 7".
        return QStringLiteral("Compression %1").arg(compression);
    }
}

QString sourceHint(const Imaging::PictureInfo& info) {
    return commonHint(info) + QStringLiteral("\n调色板颜色数：%1").arg(info.header.paletteEntries);
}

QString resultHint(const Imaging::PictureInfo& info) {
    return commonHint(info);
}

} // namespace Qxconv
