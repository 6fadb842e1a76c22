/*
 * Turns text into a QR picture through libqrencode. Encode draws each dark module as one black
 * pixel inside a four-module white border, and EncodeScaled enlarges that picture by a whole
 * factor.
 */
#include "checkin/core/qrcode.h"

#include <qrencode.h>

#include <algorithm>

namespace QrCode {

QImage Encode(const QString& text) {
    const QByteArray data = text.toUtf8();
    QRcode* code = QRcode_encodeData(int(data.size()),
                                     reinterpret_cast<const unsigned char*>(data.constData()), 0,
                                     QR_ECLEVEL_M);
    if (!code)
        return {};
    constexpr int quiet = 4;
    const int width = code->width;
    QImage image(width + 2 * quiet, width + 2 * quiet, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // libqrencode marks a dark module with the low bit of its byte; the other bits carry
            // other module flags.
            if (code->data[y * width + x] & 1)
                image.setPixel(x + quiet, y + quiet, qRgb(0, 0, 0));
        }
    }
    QRcode_free(code);
    return image;
}

QImage EncodeScaled(const QString& text, int side) {
    const QImage modules = Encode(text);
    if (modules.isNull())
        return {};
    // Example: a 25-module code plus 8 quiet modules is 33 pixels, and side 300 gives scale 9 and
    // a 297-pixel picture. A side under 33 still gives scale 1, which is larger than side.
    const int scale = std::max(1, side / modules.width());
    return modules.scaled(modules.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace QrCode
