#include "stage/stagepreview.h"

#include "imaging/artwork.h"
#include "imaging/palette.h"
#include "stage/stagelayout.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kWidth = StageLayout::kDesignWidth;
constexpr qreal kHeight = StageLayout::kDesignHeight;

} // namespace

StagePreview::StagePreview(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(200, 145);
    setMouseTracking(true);
}

void StagePreview::setLook(const Look& look) {
    m_look = look;
    update();
}

void StagePreview::setBackground(const QImage& picture) {
    m_background = picture;
    update();
}

void StagePreview::setFrameWallpaper(const QImage& picture) {
    m_wallpaper = picture;
    update();
}

qreal StagePreview::scale() const {
    return std::min(width() / kWidth, height() / kHeight);
}

QRectF StagePreview::stageRect() const {
    const qreal s = scale();
    const QSizeF size(kWidth * s, kHeight * s);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPointF StagePreview::toWidget(const QPointF& design) const {
    return stageRect().topLeft() + design * scale();
}

StagePreview::Part StagePreview::partAt(const QPointF& widgetPoint) const {
    const qreal s = scale();
    if (s <= 0)
        return Part::None;
    const QPointF p = (widgetPoint - stageRect().topLeft()) / s;
    const StageLayout layout = StageLayout::of(m_look);
    // The topmost first, as the screen stacks them.
    if (QRectF(layout.trophy).contains(p))
        return Part::Trophy;
    if (QRectF(layout.title).contains(p))
        return Part::Title;
    if (QRectF(layout.frame).contains(p))
        return Part::Frame;
    return Part::None;
}

int StagePreview::heightForWidth(int w) const {
    return qRound(w * kHeight / kWidth);
}

QSize StagePreview::sizeHint() const {
    return QSize(498, 360);
}

void StagePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF stage = stageRect();
    const qreal s = scale();
    const QSize pixels = (stage.size() * devicePixelRatioF()).toSize();
    p.drawImage(stage, m_background.isNull() ? Artwork::background(pixels) : m_background);
    p.translate(stage.topLeft());
    p.scale(s, s);
    p.setClipRect(QRectF(0, 0, kWidth, kHeight));

    const StageLayout layout = StageLayout::of(m_look);
    const QSize framePixels = (QSizeF(layout.frame.size()) * s * devicePixelRatioF()).toSize();
    const QImage wall = !m_wallpaper.isNull()    ? m_wallpaper
                        : !m_background.isNull() ? m_background
                                                 : Artwork::frameWallpaper(framePixels);
    p.drawImage(QRectF(layout.frame), wall);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5 / s, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(layout.frame));

    p.setFont(layout.titleFont);
    p.setPen(Palette::color(m_look.ztys));
    p.drawText(QRectF(layout.title), Qt::AlignCenter, layout.titleText);

    const QSize trophyPixels = (QSizeF(layout.trophy.size()) * s * devicePixelRatioF()).toSize();
    p.drawImage(QRectF(layout.trophy), Artwork::trophy(trophyPixels));
}

void StagePreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragged = partAt(event->position());
    m_pressAt = event->position();
    m_atPress = m_look;
    if (m_dragged != Part::None)
        setCursor(Qt::ClosedHandCursor);
}

void StagePreview::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragged == Part::None) {
        setCursor(partAt(event->position()) == Part::None ? Qt::ArrowCursor : Qt::OpenHandCursor);
        return;
    }
    const qreal s = scale();
    if (s <= 0)
        return;
    const QPointF moved = (event->position() - m_pressAt) / s;
    const int dx = qRound(moved.x());
    const int dy = qRound(moved.y());
    Look l = m_atPress;
    switch (m_dragged) {
    case Part::Title:
        l.leftr += dx;
        l.topr += dy;
        break;
    case Part::Frame:
        l.zpleft += dx;
        l.zptop += dy;
        break;
    case Part::Trophy: // its place is the frame's plus a fixed distance
        l.zpleft += dx;
        break;
    case Part::None:
        break;
    }
    if (l.leftr == m_look.leftr && l.topr == m_look.topr && l.zpleft == m_look.zpleft &&
        l.zptop == m_look.zptop)
        return;
    setLook(l);
    emit lookDragged(l);
}

void StagePreview::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragged != Part::None && event->button() == Qt::LeftButton) {
        mouseMoveEvent(event);
        m_dragged = Part::None;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
