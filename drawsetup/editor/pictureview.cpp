#include "drawsetup/editor/pictureview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent), m_background(Qt::white) {
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

void PictureView::setPicture(const QImage& picture) {
    const bool sameSize = picture.size() == m_picture.size();
    m_picture = picture;
    if (!sameSize)
        m_selection = QRect();
    if (m_autoFit)
        fit();
    updateScrollBars();
    viewport()->update();
}

void PictureView::clearPicture() {
    if (m_picture.isNull())
        return;
    m_picture.fill(m_background.color());
    viewport()->update();
}

void PictureView::setZoom(double percent) {
    if (percent <= 0)
        return;
    m_zoom = percent;
    updateScrollBars();
    viewport()->update();
    emit zoomChanged(m_zoom);
}

double PictureView::fitZoom() const {
    if (m_picture.isNull())
        return m_zoom;
    const QSize area = maximumViewportSize();
    return 100.0 * std::min(double(area.width()) / m_picture.width(),
                            double(area.height()) / m_picture.height());
}

void PictureView::fit() {
    setZoom(fitZoom());
}

void PictureView::setAutoFit(bool on) {
    m_autoFit = on;
    if (on)
        fit();
}

void PictureView::setSmooth(bool smooth) {
    m_smooth = smooth;
    viewport()->update();
}

void PictureView::setBackground(const QBrush& brush) {
    m_background = brush;
    viewport()->update();
}

void PictureView::selectBetween(const QPoint& a, const QPoint& b) {
    setSelection(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                       QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
}

void PictureView::setSelection(const QRect& rect) {
    m_selection = rect & m_picture.rect();
    viewport()->update();
}

QRect PictureView::pictureRectOnView() const {
    const QSize shown(int(std::lround(m_picture.width() * m_zoom / 100)),
                      int(std::lround(m_picture.height() * m_zoom / 100)));
    const QSize area = viewport()->size();
    const int x = shown.width() < area.width() ? (area.width() - shown.width()) / 2
                                               : -horizontalScrollBar()->value();
    const int y = shown.height() < area.height() ? (area.height() - shown.height()) / 2
                                                 : -verticalScrollBar()->value();
    return QRect(QPoint(x, y), shown);
}

QPoint PictureView::toPicture(const QPoint& pos) const {
    const QRect r = pictureRectOnView();
    const double scale = m_zoom / 100;
    return QPoint(int(std::floor((pos.x() - r.x()) / scale)),
                  int(std::floor((pos.y() - r.y()) / scale)));
}

void PictureView::updateScrollBars() {
    const QRect r = pictureRectOnView();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, r.width() - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, r.height() - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_background);
    if (m_picture.isNull())
        return;
    const QRect target = pictureRectOnView();
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    p.drawImage(target, m_picture);
    if (!m_selection.isEmpty()) {
        const double s = m_zoom / 100;
        const QRectF sel(target.x() + m_selection.x() * s, target.y() + m_selection.y() * s,
                         m_selection.width() * s, m_selection.height() * s);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(sel);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(sel);
    }
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_autoFit)
        fit();
    updateScrollBars();
}

void PictureView::scrollContentsBy(int, int) {
    viewport()->update();
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (m_selectable && event->button() == Qt::LeftButton && !m_picture.isNull()) {
        m_dragging = true;
        m_anchor = toPicture(event->position().toPoint());
        m_selection = QRect();
        viewport()->update();
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        selectBetween(m_anchor, toPicture(event->position().toPoint()));
    emit pictureMouseMoved();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        selectBetween(m_anchor, toPicture(event->position().toPoint()));
        emit pictureMouseMoved();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}
