#include "imaging/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace Artwork {

namespace {

QImage transparent(const QSize& size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QLinearGradient goldGradient(double y0, double y1) {
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, QColor(255, 240, 170));
    g.setColorAt(0.45, QColor(240, 190, 60));
    g.setColorAt(1, QColor(160, 100, 20));
    return g;
}

} // namespace

QImage background(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(size.width() / 2.0, size.height() * 0.45, size.width() * 0.75);
    g.setColorAt(0, QColor(196, 24, 36));
    g.setColorAt(0.6, QColor(128, 8, 20));
    g.setColorAt(1, QColor(52, 0, 8));
    p.fillRect(img.rect(), g);
    // Light rays from the top centre.
    p.setPen(Qt::NoPen);
    const QPointF top(size.width() / 2.0, -size.height() * 0.1);
    for (int i = 0; i < 18; ++i) {
        const double a0 = M_PI * (0.1 + 0.8 * i / 18.0), a1 = a0 + M_PI * 0.02;
        const double r = size.width() * 1.2;
        QPolygonF ray{top, top + QPointF(std::cos(a0) * r, std::sin(a0) * r),
                      top + QPointF(std::cos(a1) * r, std::sin(a1) * r)};
        p.setBrush(QColor(255, 220, 120, 18));
        p.drawPolygon(ray);
    }
    // Bokeh of gold.
    QRandomGenerator rng(42);
    for (int i = 0; i < 90; ++i) {
        const double r = 6 + rng.bounded(40);
        QRadialGradient b(rng.bounded(size.width()), rng.bounded(size.height()), r);
        b.setColorAt(0, QColor(255, 215, 100, 90));
        b.setColorAt(1, QColor(255, 215, 100, 0));
        p.setBrush(b);
        p.drawEllipse(b.center(), r, r);
    }
    // Gold bands at top and bottom.
    p.fillRect(QRectF(0, size.height() * 0.86, size.width(), 6), QColor(240, 200, 110, 200));
    p.fillRect(QRectF(0, size.height() * 0.11, size.width(), 3), QColor(240, 200, 110, 160));
    return img;
}

QImage frameWallpaper(const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(255, 236, 170));
    g.setColorAt(1, QColor(200, 140, 40));
    p.fillRect(img.rect(), g);
    const QRectF inner = QRectF(img.rect()).adjusted(14, 14, -14, -14);
    p.fillRect(inner, QColor(60, 10, 16));
    p.setPen(QPen(QColor(255, 226, 140), 3));
    p.drawRect(inner.adjusted(6, 6, -6, -6));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(std::max(12, size.height() / 6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 215, 100, 120));
    p.drawText(inner, Qt::AlignCenter, QStringLiteral("好运来"));
    return img;
}

QImage trophy(const QSize& size) {
    QImage img = transparent(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    p.setPen(QPen(QColor(120, 70, 10), std::max(1.0, w / 60)));
    p.setBrush(goldGradient(0, h));
    // Handles.
    QPainterPath handles;
    handles.addEllipse(QRectF(w * 0.12, h * 0.12, w * 0.3, h * 0.32));
    handles.addEllipse(QRectF(w * 0.58, h * 0.12, w * 0.3, h * 0.32));
    QPainterPath inner;
    inner.addEllipse(QRectF(w * 0.17, h * 0.17, w * 0.2, h * 0.22));
    inner.addEllipse(QRectF(w * 0.63, h * 0.17, w * 0.2, h * 0.22));
    p.drawPath(handles.subtracted(inner));
    // Cup, stem and base.
    QPainterPath cup;
    cup.moveTo(w * 0.25, h * 0.08);
    cup.lineTo(w * 0.75, h * 0.08);
    cup.cubicTo(w * 0.75, h * 0.45, w * 0.62, h * 0.58, w * 0.5, h * 0.6);
    cup.cubicTo(w * 0.38, h * 0.58, w * 0.25, h * 0.45, w * 0.25, h * 0.08);
    p.drawPath(cup);
    p.drawRect(QRectF(w * 0.45, h * 0.6, w * 0.1, h * 0.18));
    p.drawRoundedRect(QRectF(w * 0.3, h * 0.78, w * 0.4, h * 0.16), w * 0.03, w * 0.03);
    // Shine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(w * 0.33, h * 0.13, w * 0.07, h * 0.25));
    return img;
}

QImage startButton(const QSize& size) {
    QImage img = transparent(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(img.rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(QColor(120, 70, 10), 2));
    p.setBrush(goldGradient(r.top(), r.bottom()));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(int(r.height() * 0.5));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(150, 10, 20));
    p.drawText(r, Qt::AlignCenter, QStringLiteral("开 始"));
    return img;
}

} // namespace Artwork
