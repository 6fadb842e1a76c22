#include "drawscreen/ui/photoframe.h"

#include <QPainter>

PhotoFrame::PhotoFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PhotoFrame::setWallpaper(const QImage& wallpaper) {
    m_wallpaper = wallpaper;
    m_wallpaperScaled = QPixmap();
    update();
}

void PhotoFrame::setPhoto(const QImage& photo) {
    m_photo = photo;
    update();
}

void PhotoFrame::blank() {
    setPhoto(QImage());
}

void PhotoFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_wallpaper.isNull()) {
        p.fillRect(rect(), QColor(40, 6, 12));
    } else {
        if (m_wallpaperScaled.size() != size())
            m_wallpaperScaled = QPixmap::fromImage(
                m_wallpaper.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.drawPixmap(0, 0, m_wallpaperScaled);
    }
    if (!m_photo.isNull()) {
        // Prepared photos fit the frame; anything larger is drawn fitted.
        QSize s = m_photo.size();
        if (s.width() > width() || s.height() > height())
            s.scale(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        p.drawImage(target, m_photo);
    }
}
