/*
 * A fixed-size widget that paints its stored picture scaled to fit, centred on white, with a grey
 * chessboard behind pictures that have an alpha channel and a grey border. setPicture and clear
 * only store the image and schedule a repaint.
 */
#include "qxconv/ui/previewview.h"

#include <QPainter>

PreviewView::PreviewView(QSize size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size);
}

void PreviewView::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void PreviewView::clear() {
    setPicture(QImage());
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_picture.isNull())
        return;
    // The picture is fitted by aspect ratio and centred; a 400 by 200 picture in a 118 by 88 view
    // becomes 118 by 59 with its top at y 14.
    const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    if (m_picture.hasAlphaChannel()) {
        // Cells are 4 pixels wide; those whose column plus row is odd are painted grey and clipped
        // to the picture's area.
        for (int y = target.top(); y <= target.bottom(); y += 4)
            for (int x = target.left(); x <= target.right(); x += 4)
                if (((x - target.left()) / 4 + (y - target.top()) / 4) % 2)
                    p.fillRect(QRect(x, y, 4, 4) & target, QColor(204, 204, 204));
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
    p.setPen(QColor(160, 160, 160));
    // The rectangle is shrunk by one pixel so the right and bottom edges of the border fall inside
    // the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
