#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cmath>

// A small photo-like picture: a bluish white band on top, a muted orange and
// a muted green block below, and a dark strip at the bottom.
inline QImage samplePicture(QSize size = QSize(40, 30)) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            QRgb c;
            if (y < size.height() / 3)
                c = qRgb(200, 210, 230); // white under a blue cast
            else if (y >= size.height() - 3)
                c = qRgb(30, 32, 40);
            else if (x < size.width() / 2)
                c = qRgb(150 + x % 5, 110, 90); // muted orange, a little texture
            else
                c = qRgb(90, 130 + y % 5, 100); // muted green
            img.setPixel(x, y, c);
        }
    return img;
}

struct ChannelMeans {
    double red = 0, green = 0, blue = 0;
};

inline ChannelMeans channelMeans(const QImage& img) {
    ChannelMeans m;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            m.red += qRed(p);
            m.green += qGreen(p);
            m.blue += qBlue(p);
        }
    const double n = double(img.width()) * img.height();
    return {m.red / n, m.green / n, m.blue / n};
}

// Mean HSV saturation (0..255) and value, and the spread of the value.
struct HsvStats {
    double saturation = 0, value = 0, valueSpread = 0;
};

inline HsvStats hsvStats(const QImage& img) {
    HsvStats s;
    double sq = 0;
    const double n = double(img.width()) * img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgb(img.pixel(x, y));
            s.saturation += c.hsvSaturation();
            s.value += c.value();
            sq += double(c.value()) * c.value();
        }
    s.saturation /= n;
    s.value /= n;
    s.valueSpread = std::sqrt(std::max(0.0, sq / n - s.value * s.value));
    return s;
}
