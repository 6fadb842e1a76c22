#include "drawscreen/ui/photoframe.h"

#include "imaging/artwork.h"
#include "stage/stagepainter.h"

#include <QPainter>
#include <QPainterPath>

PhotoFrame::PhotoFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PhotoFrame::setWallpaper(const QImage& wallpaper) {
    m_wallpaper = wallpaper;
    // A picture with see-through parts shows the screen behind it; an opaque
    // one spares repainting what lies under the frame at every step.
    setAttribute(Qt::WA_OpaquePaintEvent, wallpaper.isNull() || !wallpaper.hasAlphaChannel());
    m_wallpaperScaled = QPixmap();
    update();
}

void PhotoFrame::setPhoto(const QImage& photo, const QString& name) {
    m_photo = photo;
    m_name = name;
    update();
}

void PhotoFrame::setNameStyle(NameStyle style) {
    if (style == m_style)
        return;
    m_style = style;
    update();
}

void PhotoFrame::blank() {
    setPhoto(QImage());
}

int PhotoFrame::nameBandHeight(NameStyle style, int frameHeight) {
    switch (style) {
    case NameStyle::Rolling:
        return frameHeight / 9;
    case NameStyle::Winner:
        return frameHeight / 4;
    case NameStyle::None:
        break;
    }
    return 0;
}

void PhotoFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_wallpaperScaled.size() != pixels) {
        // The artwork is drawn at the frame's own pixels, as the preview draws it.
        m_wallpaperScaled = QPixmap::fromImage(
            m_wallpaper.isNull()
                ? Artwork::frameWallpaper(pixels)
                : m_wallpaper.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_wallpaperScaled.setDevicePixelRatio(dpr);
    }
    p.drawPixmap(0, 0, m_wallpaperScaled);
    const bool named = !m_name.isEmpty() && m_style != NameStyle::None;
    // The rolling name takes a band of its own under the photo; the winner's
    // name is laid over the lower part of the photo, large.
    const int band = named ? nameBandHeight(m_style, height()) : 0;
    const QRect area =
        m_style == NameStyle::Rolling && named ? QRect(0, 0, width(), height() - band) : rect();
    if (!m_photo.isNull()) {
        // Prepared photos fit the frame; anything larger is drawn fitted.
        QSize s = m_photo.deviceIndependentSize().toSize();
        if (s.width() > area.width() || s.height() > area.height())
            s.scale(area.size(), Qt::KeepAspectRatio);
        const QRect target(QPoint(area.x() + (area.width() - s.width()) / 2,
                                  area.y() + (area.height() - s.height()) / 2),
                           s);
        p.drawImage(target, m_photo);
    } else if (!m_name.isEmpty()) {
        paintCard(p, area);
    }
    if (named)
        paintName(p, QRect(0, height() - band, width(), band));
}

void PhotoFrame::paintCard(QPainter& p, const QRect& area) {
    // A photo that cannot be shown: a portrait card with the name, so the
    // participant still rolls and can win.
    const int h = area.height() * 8 / 10;
    const QRect card(area.x() + (area.width() - h * 3 / 4) / 2, area.y() + area.height() / 10,
                     h * 3 / 4, h);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 230, 220));
    p.drawRoundedRect(card, card.width() / 16.0, card.width() / 16.0);
    p.setBrush(QColor(170, 160, 150));
    const int head = card.width() * 2 / 5;
    p.drawEllipse(QRect(card.center().x() - head / 2, card.y() + card.height() / 8, head, head));
    p.drawChord(QRect(card.x() + card.width() / 6, card.y() + card.height() / 2,
                      card.width() * 2 / 3, card.height() * 2 / 3),
                0, 180 * 16);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(std::max(8, card.height() / 9));
    p.setFont(f);
    p.setPen(QColor(60, 40, 30));
    const QRect text(card.x(), card.y() + card.height() * 3 / 4, card.width(), card.height() / 4);
    p.drawText(text, Qt::AlignCenter,
               QFontMetrics(f).elidedText(m_name, Qt::ElideRight, text.width() * 9 / 10));
}

void PhotoFrame::paintName(QPainter& p, const QRect& band) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(band, QColor(0, 0, 0, m_style == NameStyle::Winner ? 150 : 110));
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(std::max(8, band.height() * 7 / 10));
    // Long names shrink to the width before they are cut.
    const int room = band.width() * 94 / 100;
    for (int w = QFontMetrics(f).horizontalAdvance(m_name); w > room && f.pixelSize() > 12;
         w = QFontMetrics(f).horizontalAdvance(m_name))
        f.setPixelSize(std::max(12, f.pixelSize() * room / w));
    const QString text = QFontMetrics(f).elidedText(m_name, Qt::ElideRight, room);
    const QFontMetrics fm(f);
    const QPointF origin(band.x() + (band.width() - fm.horizontalAdvance(text)) / 2.0,
                         band.y() + (band.height() + fm.ascent() - fm.descent()) / 2.0);
    // A dark rim under the letters, then the letters: legible on any photo.
    // The rolling name changes at every tick and takes the cheap rim.
    const int rim = std::max(2, f.pixelSize() / 10);
    if (m_style == NameStyle::Rolling) {
        StagePainter::paintRimmedText(p, origin, text, f, Qt::white, QColor(20, 0, 0), rim);
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // overlapping strokes of a glyph stay filled
    path.addText(origin, f, text);
    p.strokePath(path, QPen(QColor(20, 0, 0), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, QColor(255, 214, 64));
}
