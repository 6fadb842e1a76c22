/*
 * Colour adjustments of the editor, all built the same way. The input becomes a 32-bit working
 * copy, and forEachPixel reads it once or twice to gather channel sums or 256-bin histograms.
 * Those are turned into per-level tables or curves, and mapPixels then rewrites the copy pixel by
 * pixel. Progress comes in two phases: the analysis reports a fixed 30 or 50, and mapPixels
 * spreads the rest up to 100 over the rows through RowProgress. Saturation and value are measured
 * from each pixel's channel maximum and minimum and are changed so that its hue stays.
 */
#include "imaging/pictureedit.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace Imaging::Edit {
namespace {

using Histogram = std::array<quint64, 256>;

// Every pixel loop below treats scan lines as QRgb arrays, which holds only for these two 32-bit
// formats; alpha is kept when present.
QImage workingCopy(const QImage& picture) {
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
}

// Rounds to nearest before clamping, so 127.5 gives 128 and -3 gives 0.
int clamp255(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Reports progress about every tenth of the rows of one pass.
class RowProgress {
public:
    // m_rows is held at 1 or more, so row() never divides by zero on a picture without rows.
    RowProgress(const Progress& progress, int rows, int from, int to)
        : m_progress(progress), m_rows(std::max(rows, 1)), m_from(from), m_to(to) {}
    // Reports on rows that are multiples of a tenth of the height and on the last row, mapping (y
    // + 1) / rows onto from..to; with 1000 rows from 50 to 100, row 99 gives 55 and row 999 gives
    // 100.
    void row(int y) {
        if (m_progress && (y % std::max(m_rows / 10, 1) == 0 || y == m_rows - 1))
            m_progress(m_from + (m_to - m_from) * (y + 1) / m_rows);
    }

private:
    // A reference, so the Progress passed in must outlive this object; mapPixels keeps both within
    // one call.
    const Progress& m_progress;
    int m_rows, m_from, m_to;
};

// Applies `fn(r, g, b)` to every pixel, keeping alpha.
template <typename Fn> QImage mapPixels(QImage image, const Progress& progress, int from, Fn fn) {
    // The image is taken by value and its own pixels are rewritten, so the caller's QImage stays
    // as it was.
    RowProgress report(progress, image.height(), from, 100);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            fn(r, g, b);
            line[x] = qRgba(r, g, b, qAlpha(line[x]));
        }
        report.row(y);
    }
    return image;
}

template <typename Fn> void forEachPixel(const QImage& image, Fn fn) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            fn(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
}

// Scales the channels by the given factors.
QImage scaleChannels(const QImage& image, const std::array<double, 3>& k,
                     const Progress& progress) {
    // One table per channel replaces a multiply and clamp per pixel with a lookup.
    std::array<std::array<quint8, 256>, 3> lut;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            lut[c][v] = quint8(clamp255(v * k[c]));
    return mapPixels(image, progress, 50, [&](int& r, int& g, int& b) {
        r = lut[0][r];
        g = lut[1][g];
        b = lut[2][b];
    });
}

// The smallest level such that no more than `share` of the pixels lie above it.
int levelBelowTop(const Histogram& h, quint64 total, double share) {
    // Example: 1000 pixels and share 0.05 allow 50 above; scanning down from 255, the first level
    // whose count would push the running total past 50 is returned. Share 0 returns the highest
    // non-empty level, and an empty histogram gives 0.
    const auto allowed = quint64(std::floor(double(total) * share));
    quint64 above = 0;
    for (int v = 255; v > 0; --v) {
        if (above + h[v] > allowed)
            return v;
        above += h[v];
    }
    return 0;
}

int levelAboveBottom(const Histogram& h, quint64 total, double share) {
    const auto allowed = quint64(std::floor(double(total) * share));
    quint64 below = 0;
    // Mirror of levelBelowTop, counting up from 0; 255 comes back when every lower level fits
    // within the allowance.
    for (int v = 0; v < 255; ++v) {
        if (below + h[v] > allowed)
            return v;
        below += h[v];
    }
    return 255;
}

// Stretch curve: lo -> 0, hi -> 255, linear between, held outside.
std::array<int, 256> stretchCurve(int lo, int hi) {
    std::array<int, 256> curve;
    for (int v = 0; v < 256; ++v)
        curve[v] = hi <= lo ? v : clamp255(double(v - lo) * 255.0 / double(hi - lo));
    return curve;
}

int saturationLevel(int r, int g, int b) {
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // (max - min) / max scaled to 0..255 and rounded; 200, 100, 50 gives 191.
    return mx == 0 ? 0 : (255 * (mx - mn) + mx / 2) / mx;
}

// Gives a pixel the saturation level `s` (0..255) keeping hue and value.
void setSaturation(int& r, int& g, int& b, int s) {
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    if (mx == mn)
        return; // grey has no hue to saturate
    // Scales each channel's distance below the maximum, so the maximum (the value) stays. Raising
    // 200, 100, 50 to s = 255 gives a ratio of 4/3 and the pixel 200, 67, 0.
    const double ratio = (double(s) / 255.0) / (double(mx - mn) / double(mx));
    r = clamp255(mx - (mx - r) * ratio);
    g = clamp255(mx - (mx - g) * ratio);
    b = clamp255(mx - (mx - b) * ratio);
}

// Gives a pixel the value `v` keeping hue and saturation.
void setValue(int& r, int& g, int& b, int v) {
    const int mx = std::max({r, g, b});
    // Black has no hue, so it becomes the grey of level v.
    if (mx == 0) {
        r = g = b = v;
        return;
    }
    // One factor for all three channels keeps their ratios, and so hue and saturation, up to
    // clamping.
    const double k = double(v) / double(mx);
    r = clamp255(r * k);
    g = clamp255(g * k);
    b = clamp255(b * k);
}

} // namespace

QImage whiteBalanceGrayWorld(const QImage& picture, const Progress& progress) {
    if (picture.isNull())
        return picture;
    const QImage image = workingCopy(picture);
    std::array<double, 3> sum{0, 0, 0};
    forEachPixel(image, [&](int r, int g, int b) {
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
    });
    // Channels with a smaller sum are raised to the largest; sums of 300, 200 and 100 give factors
    // 1, 1.5 and 3. A channel summing to zero keeps factor 1.
    const double top = std::max({sum[0], sum[1], sum[2]});
    std::array<double, 3> k{1, 1, 1};
    for (int c = 0; c < 3; ++c)
        k[c] = sum[c] > 0 ? top / sum[c] : 1.0;
    // The analysis counts as the first half; scaleChannels reports the rest from 50.
    if (progress)
        progress(50);
    return scaleChannels(image, k, progress);
}

QImage whiteBalanceAutoWhite(const QImage& picture, const Progress& progress) {
    if (picture.isNull())
        return picture;
    const QImage image = workingCopy(picture);
    int brightest = 0;
    forEachPixel(image, [&](int r, int g, int b) { brightest = std::max({brightest, r, g, b}); });
    // Integer 60 % of the brightest level: 255 gives 153.
    const int minValue = brightest * 6 / 10;
    std::array<double, 3> sum{0, 0, 0};
    quint64 count = 0;
    forEachPixel(image, [&](int r, int g, int b) {
        // Saturation level 64 of 255 is the 0.25 limit. The value > 0 test keeps pixels out when
        // the whole picture is black and minValue is 0.
        if (std::max({r, g, b}) >= minValue && std::max({r, g, b}) > 0 &&
            saturationLevel(r, g, b) <= 64) {
            sum[0] += r;
            sum[1] += g;
            sum[2] += b;
            ++count;
        }
    });
    // The working copy is returned, not the input, so the result is 32-bit even when nothing
    // changes.
    if (count == 0 || sum[0] == 0 || sum[1] == 0 || sum[2] == 0)
        return image;
    std::array<double, 3> k;
    for (int c = 0; c < 3; ++c)
        k[c] = 255.0 * double(count) / sum[c];
    if (progress)
        progress(50);
    return scaleChannels(image, k, progress);
}

QImage adjustLumSatHistogram(const QImage& picture, double saturationFactor, double valueFactor,
                             const Progress& progress) {
    if (picture.isNull())
        return picture;
    const QImage image = workingCopy(picture);
    Histogram hs{}, hv{};
    quint64 total = 0;
    forEachPixel(image, [&](int r, int g, int b) {
        ++hs[saturationLevel(r, g, b)];
        ++hv[std::max({r, g, b})];
        ++total;
    });
    // The clamped factor is halved into the share of pixels allowed above the level that becomes
    // 255.
    const auto sCurve =
        stretchCurve(0, levelBelowTop(hs, total, std::clamp(saturationFactor, 0.0, 1.0) / 2));
    const auto vCurve =
        stretchCurve(0, levelBelowTop(hv, total, std::clamp(valueFactor, 0.0, 1.0) / 2));
    if (progress)
        progress(30);
    return mapPixels(image, progress, 30, [&](int& r, int& g, int& b) {
        // setSaturation keeps the channel maximum, so the value looked up next is still the
        // pixel's original one.
        setSaturation(r, g, b, sCurve[saturationLevel(r, g, b)]);
        setValue(r, g, b, vCurve[std::max({r, g, b})]);
    });
}

QImage contrastHistogram(const QImage& picture, double factor, const Progress& progress) {
    if (picture.isNull())
        return picture;
    const QImage image = workingCopy(picture);
    Histogram hv{};
    quint64 total = 0;
    forEachPixel(image, [&](int r, int g, int b) {
        ++hv[std::max({r, g, b})];
        ++total;
    });
    // The same share is cut at both ends: factor 0.1 gives 0.05 below lo and 0.05 above hi.
    const double share = std::clamp(factor, 0.0, 1.0) / 2;
    const int lo = levelAboveBottom(hv, total, share);
    const int hi = levelBelowTop(hv, total, share);
    // When the levels leave hi <= lo, the identity curve returns the picture unchanged except for
    // its format.
    const auto curve = stretchCurve(lo, hi);
    if (progress)
        progress(30);
    return mapPixels(image, progress, 30, [&](int& r, int& g, int& b) {
        setValue(r, g, b, curve[std::max({r, g, b})]);
    });
}

double factorFromPercentText(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // "40" and " 40 " give 0.4; "12.5" or empty text fail toInt and give 0.
    return ok ? value / 100.0 : 0.0;
}

QImage applyChannelOffsets(const QImage& picture, ChannelOffsets offsets) {
    // With no offset the input comes back as it is, not as a 32-bit copy.
    if (picture.isNull() || !offsets.any())
        return picture;
    std::array<std::array<quint8, 256>, 3> lut;
    const int add[3] = {offsets.red, offsets.green, offsets.blue};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            lut[c][v] = quint8(std::clamp(v + add[c], 0, 255));
    return mapPixels(workingCopy(picture), {}, 0, [&](int& r, int& g, int& b) {
        r = lut[0][r];
        g = lut[1][g];
        b = lut[2][b];
    });
}

QImage rotateQuarter(const QImage& picture, bool clockwise) {
    // In Qt's y-down coordinates a positive angle turns clockwise.
    return picture.transformed(QTransform().rotate(clockwise ? 90 : -90));
}

QImage cutOut(const QImage& picture, const QRect& selection) {
    // Intersecting with the picture's rect clips a selection that reaches past the edges; an empty
    // intersection, including with a null picture, gives a null image.
    const QRect part = selection & picture.rect();
    if (part.isEmpty())
        return {};
    return picture.copy(part);
}

} // namespace Imaging::Edit
