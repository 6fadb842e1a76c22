/*
 * Shows one picture, either a fixed image or one made by a draw function, scaled into the widget
 * and cached as a pixmap at device pixels. Setting a picture empties the cache, and paintEvent
 * rebuilds it only when the needed pixel size changes. A left-button release inside the widget
 * emits clicked when the label is clickable and enabled.
 */
#include "drawscreen/ui/picturelabel.h"

#include <QMouseEvent>
#include <QPainter>

PictureLabel::PictureLabel(QWidget* parent, Mode mode) : QWidget(parent), m_mode(mode) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureLabel::setImage(const QImage& image) {
    m_image = image;
    // Dropping the draw function makes later resizes scale this image rather than draw artwork.
    m_draw = nullptr;
    m_scaled = QPixmap();
    update();
}

void PictureLabel::setArtwork(const QSize& reference, std::function<QImage(const QSize&)> draw) {
    // The reference drawing's size sets the proportions Fit mode keeps.
    m_image = draw(reference);
    m_draw = std::move(draw);
    m_scaled = QPixmap();
    update();
}

void PictureLabel::setClickable(bool on) {
    m_clickable = on;
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PictureLabel::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || size().isEmpty())
        return;
    const QSize target =
        m_mode == Mode::Stretch ? size() : m_image.size().scaled(size(), Qt::KeepAspectRatio);
    // Prepared at the device's pixels: sharp on a screen scaled 2x too.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(target) * dpr).toSize();
    // An empty size skips rebuilding, so draw is never called with zero pixels.
    if (m_scaled.size() != pixels && !pixels.isEmpty()) {
        m_scaled = QPixmap::fromImage(
            m_draw ? m_draw(pixels)
                   : m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter p(this);
    p.drawPixmap((width() - target.width()) / 2, (height() - target.height()) / 2, m_scaled);
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the widget before release does not count as a click.
    if (m_clickable && isEnabled() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
