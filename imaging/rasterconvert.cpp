/*
 * Moves 8-bit pixels by index to turn and mirror them, and copies them into an ImageMagick
 * picture. oriented() and turnedCounterClockwise() only choose the transpose and flip arguments
 * for remapped(). remapped() builds an image of the swapped size and copies each pixel from its
 * source position.
 */
#include "imaging/rasterconvert.h"

#include <Magick++.h>

#include <cstring>

namespace Imaging {
namespace {

MagickCore::Quantum quantum(quint8 v) {
    using MagickCore::Quantum;                // QuantumRange is written in terms of it
    return Quantum(v * (QuantumRange / 255)); // 0..255 onto ImageMagick's range
}

} // namespace

QImage remapped(const QImage& in, bool transpose, bool flipX, bool flipY) {
    if (!transpose && !flipX && !flipY)
        return in;
    const int w = transpose ? in.height() : in.width();
    const int h = transpose ? in.width() : in.height();
    // This is 3 for RGB888 and 1 for Grayscale8.
    const int bpp = in.depth() / 8;
    QImage out(w, h, in.format());
    if (out.isNull())
        return {};
    for (int y = 0; y < h; ++y) {
        quint8* dst = out.scanLine(y);
        const int ty = flipY ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const int tx = flipX ? w - 1 - x : x;
            // (tx, ty) in the transposed picture is (ty, tx) in the input.
            const int sx = transpose ? ty : tx, sy = transpose ? tx : ty;
            std::memcpy(dst + x * bpp, in.constScanLine(sy) + sx * bpp, size_t(bpp));
        }
    }
    return out;
}

QImage oriented(const QImage& image, int orientation) {
    switch (orientation) {
    case 2: // stored mirrored
        return remapped(image, false, true, false);
    case 3: // upside down
        return remapped(image, false, true, true);
    case 4:
        return remapped(image, false, false, true);
    // Mirrored along the main diagonal: out(x, y) is in(y, x).
    case 5:
        return remapped(image, true, false, false);
    case 6: // stored a quarter turn counter-clockwise: turn it clockwise
        return remapped(image, true, true, false);
    case 7:
        return remapped(image, true, true, true);
    // out(x, y) is in(W-1-y, x) for input width W, which is a quarter turn counter-clockwise.
    case 8:
        return remapped(image, true, false, true);
    default:
        return image;
    }
}

QImage turnedCounterClockwise(const QImage& image, int degrees) {
    // The angle is first brought into 0..359, so -90 gives 270, a clockwise turn. Angles that are
    // not a multiple of 90 return the picture unchanged.
    switch ((degrees % 360 + 360) % 360) {
    case 90:
        return remapped(image, true, false, true);
    case 180:
        return remapped(image, false, true, true);
    case 270:
        return remapped(image, true, true, false);
    default:
        return image;
    }
}

QImage cutAroundCentre(const QImage& image, const QSize& size) {
    if (image.size() == size)
        return image;
    // For example, 1000x800 cut to 600x600 takes the square starting at (200, 100).
    const QRect r((image.width() - size.width()) / 2, (image.height() - size.height()) / 2,
                  size.width(), size.height());
    return image.copy(r);
}

Magick::Image toMagick(const QImage& image) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    // Any other format, alpha included, is converted to RGB888 so that each pixel is three bytes.
    const QImage in = grey || image.format() == QImage::Format_RGB888
                          ? image
                          : image.convertToFormat(QImage::Format_RGB888);
    const int w = in.width(), h = in.height();
    Magick::Image out(Magick::Geometry(size_t(w), size_t(h)), Magick::Color("black"));
    // Detaches the picture from any shared pixel data before its pixels are written.
    out.modifyImage();
    out.type(MagickCore::TrueColorType);
    // Row by row into ImageMagick's own pixels: no whole extra copy.
    Magick::Pixels view(out);
    for (int y = 0; y < h; ++y) {
        Magick::PixelPacket* px = view.set(0, ssize_t(y), size_t(w), 1);
        const quint8* row = in.constScanLine(y);
        for (int x = 0; x < w; ++x, ++px) {
            // A grey pixel gives the same value to red, green and blue.
            const quint8* s = grey ? row + x : row + 3 * x;
            px->red = quantum(s[0]);
            px->green = quantum(grey ? s[0] : s[1]);
            px->blue = quantum(grey ? s[0] : s[2]);
            px->opacity = 0; // opaque
        }
        // Writes the row just filled back into the picture before the next row is fetched.
        view.sync();
    }
    if (grey)
        out.colorSpace(MagickCore::GRAYColorspace);
    return out;
}

} // namespace Imaging
