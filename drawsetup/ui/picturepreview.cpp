#include "drawsetup/ui/picturepreview.h"

#include <QImageReader>
#include <QPainter>

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

bool PicturePreview::loadFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    m_image = reader.read();
    update();
    return !m_image.isNull();
}

void PicturePreview::clearPicture() {
    m_image = QImage();
    update();
}

void PicturePreview::setPicture(const QImage& image) {
    m_image = image;
    update();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize s = m_image.size();
    s.scale(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    p.drawImage(target, m_image);
}
