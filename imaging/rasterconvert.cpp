#include "imaging/rasterconvert.h"

#include <Magick++.h>

#include <cstring>
#include <vector>

namespace Imaging {

QImage remapped(const QImage& in, bool transpose, bool flipX, bool flipY) {
    if (!transpose && !flipX && !flipY)
        return in;
    const int w = transpose ? in.height() : in.width();
    const int h = transpose ? in.width() : in.height();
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
    case 5:
        return remapped(image, true, false, false);
    case 6: // stored a quarter turn counter-clockwise: turn it clockwise
        return remapped(image, true, true, false);
    case 7:
        return remapped(image, true, true, true);
    case 8:
        return remapped(image, true, false, true);
    default:
        return image;
    }
}

QImage turnedCounterClockwise(const QImage& image, int degrees) {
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
    const QRect r((image.width() - size.width()) / 2, (image.height() - size.height()) / 2,
                  size.width(), size.height());
    return image.copy(r);
}

Magick::Image toMagick(const QImage& image) {
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const QImage in = grey || image.format() == QImage::Format_RGB888
                          ? image
                          : image.convertToFormat(QImage::Format_RGB888);
    const int channels = grey ? 1 : 3;
    // ImageMagick wants the rows without the padding QImage gives them.
    std::vector<quint8> packed(size_t(in.width()) * size_t(in.height()) * size_t(channels));
    const size_t rowLen = size_t(in.width()) * size_t(channels);
    for (int y = 0; y < in.height(); ++y)
        std::memcpy(&packed[size_t(y) * rowLen], in.constScanLine(y), rowLen);
    Magick::Image out;
    out.read(size_t(in.width()), size_t(in.height()), grey ? "I" : "RGB", MagickCore::CharPixel,
             packed.data());
    if (grey)
        out.colorSpace(MagickCore::GRAYColorspace);
    return out;
}

} // namespace Imaging
