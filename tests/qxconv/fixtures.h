#pragma once

// Small pictures made on the spot for the converter's tests.

#include <Magick++.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace Fixtures {

// A w x h picture with many colours: gradients in red and green, stripes in blue.
inline Magick::Image colourful(int w, int h, bool alpha = false) {
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(255 * x / std::max(1, w - 1));
            p[1] = static_cast<unsigned char>(255 * y / std::max(1, h - 1));
            p[2] = static_cast<unsigned char>((x / 3 + y / 5) % 2 ? 200 : 40);
            p[3] = static_cast<unsigned char>(alpha && x < w / 2 ? 0 : 255);
        }
    Magick::Image image;
    image.read(size_t(w), size_t(h), "RGBA", MagickCore::CharPixel, px.data());
    if (!alpha)
        image.matte(false);
    return image;
}

inline QByteArray encode(Magick::Image image, const std::string& magick) {
    image.magick(magick);
    Magick::Blob blob;
    image.write(&blob);
    return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Writes a colourful w x h picture in the format `magick` (e.g. "PNG", "JPEG").
inline bool writePicture(const QString& path, int w, int h, const std::string& magick = "PNG") {
    Magick::InitializeMagick(nullptr);
    return writeFile(path, encode(colourful(w, h), magick));
}

inline quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

inline QByteArray pngChunk(const QByteArray& kind, const QByteArray& body) {
    return be32(quint32(body.size())) + kind + body + be32(crc32(kind + body));
}

// A black-and-white PNG of w x h pixels, all black: tiny on disk, huge decoded.
inline QByteArray pixelBomb(int w, int h) {
    const int rowBytes = (w + 7) / 8 + 1;
    const QByteArray raw(qsizetype(rowBytes) * h, '\0');
    const QByteArray z = qCompress(raw, 9).mid(4); // drop Qt's length prefix
    const QByteArray ihdr = be32(quint32(w)) + be32(quint32(h)) + QByteArray("\x01\0\0\0\0", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", z) +
           pngChunk("IEND", {});
}

} // namespace Fixtures
