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

// A JPEG marked with EXIF orientation `orientation` (1..8) right after its start.
inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray exif = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                      QByteArray::fromHex("4d4d002a00000008000101120003000000010000000000000000");
    exif[2 + 2 + 6 + 8 + 2 + 8 + 1] = char(orientation); // the SHORT value's low byte
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// A w x h JPEG of quality 90 with its left half red and its right half blue.
inline QByteArray halvesJpeg(int w, int h) {
    Magick::InitializeMagick(nullptr);
    Magick::Image image(Magick::Geometry(size_t(w), size_t(h)), Magick::Color("blue"));
    image.fillColor(Magick::Color("red"));
    image.draw(Magick::DrawableRectangle(0, 0, w / 2 - 1, h - 1));
    image.quality(90);
    return encode(image, "JPEG");
}

// A JPEG whose frame header claims `w` x `h` pixels while its data hold a
// small picture: harmless on disk, enormous for a reader that trusts it.
inline QByteArray jpegClaiming(int w, int h) {
    Magick::InitializeMagick(nullptr);
    Magick::Image image = colourful(64, 48);
    image.quality(80);
    QByteArray jpeg = encode(image, "JPEG");
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = char(h >> 8);
            jpeg[at + 6] = char(h & 0xff);
            jpeg[at + 7] = char(w >> 8);
            jpeg[at + 8] = char(w & 0xff);
            break;
        }
        at += 2 + ((quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]));
    }
    return jpeg;
}

// A photo-like JPEG (many colours, so its data are dense) and the three ways
// such a file is found damaged: cut in half, its end marker gone, garbage
// written over its data after the header.
inline QByteArray denseJpeg() {
    Magick::InitializeMagick(nullptr);
    Magick::Image image = colourful(320, 240);
    image.quality(92);
    return encode(image, "JPEG");
}

inline QByteArray damagedJpeg(const QString& how) {
    QByteArray jpeg = denseJpeg();
    if (how == "cut in half")
        return jpeg.left(jpeg.size() / 2);
    if (how == "no end marker")
        return jpeg.left(jpeg.size() - 2);
    const qsizetype start = jpeg.indexOf(QByteArray::fromHex("ffda")) + 40; // into the data
    for (qsizetype i = start; i < start + 400 && i < jpeg.size() - 2; ++i)
        jpeg[i] = char((i * 37) & 0xff);
    return jpeg;
}

} // namespace Fixtures
