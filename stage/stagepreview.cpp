/*
 * Shows the stage as a chosen screen would, scaled uniformly and centred in the widget, and lets
 * the title and the frame be dragged. Each paint and each hit test lays out a fresh StageGeometry
 * from the current look, screen and caption, so the setters only store a value and schedule a
 * repaint. Dragging runs press, moves, release: the press records the part and the look, and each
 * move recomputes the look from that one.
 */
#include "stage/stagepreview.h"

#include "imaging/artwork.h"
#include "imaging/palette.h"
#include "stage/stagegeometry.h"
#include "stage/stagepainter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

StagePreview::StagePreview(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(200, 113);
    setMouseTracking(true);
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen, or with an empty one, 1920×1080 is assumed, so the later divisions
    // by the screen's sides never divide by zero.
    m_screen = primary && !primary->size().isEmpty() ? primary->size() : QSize(1920, 1080);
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

void StagePreview::setScreenSize(const QSize& size) {
    // An empty size is ignored because the scale and heightForWidth divide by the screen's sides.
    if (size.isEmpty())
        return;
    m_screen = size;
    updateGeometry();
    update();
}

void StagePreview::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void StagePreview::setStartShown(bool shown) {
    m_startShown = shown;
    update();
}

void StagePreview::setFrameOutlined(bool outlined) {
    m_outlined = outlined;
    update();
}

qreal StagePreview::scale() const {
    // The smaller ratio, so the whole screen fits: 1920×1080 in a 480×400 widget takes 0.25, which
    // leaves 65 px bands above and below.
    return std::min(width() / qreal(m_screen.width()), height() / qreal(m_screen.height()));
}

QRectF StagePreview::stageRect() const {
    const qreal s = scale();
    const QSizeF size(m_screen.width() * s, m_screen.height() * s);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QPointF StagePreview::toWidget(const QPointF& design) const {
    const StageGeometry g = StageGeometry::of(m_look, m_screen, m_caption);
    return stageRect().topLeft() +
           QPointF(design.x() * g.scaleX(), design.y() * g.scaleY()) * scale();
}

StagePreview::Part StagePreview::partAt(const QPointF& widgetPoint) const {
    const qreal s = scale();
    if (s <= 0)
        return Part::None;
    const QPointF p = (widgetPoint - stageRect().topLeft()) / s;
    const StageGeometry g = StageGeometry::of(m_look, m_screen, m_caption);
    // The topmost first, as the screen stacks them.
    if (QRectF(g.trophy).contains(p))
        return Part::Trophy;
    if (QRectF(g.title).contains(p))
        return Part::Title;
    if (QRectF(g.frame).contains(p))
        return Part::Frame;
    return Part::None;
}

int StagePreview::heightForWidth(int w) const {
    // Keeps the screen's aspect: a width of 498 for a 1920×1080 screen gives 280.
    return qRound(w * qreal(m_screen.height()) / m_screen.width());
}

QSize StagePreview::sizeHint() const {
    return QSize(498, heightForWidth(498));
}

void StagePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF stage = stageRect();
    const qreal s = scale();
    // Artwork is rendered at this many device pixels per screen pixel, so it is never made larger
    // than the preview shows it.
    const qreal ratio = s * devicePixelRatioF(); // device pixels per screen pixel
    p.translate(stage.topLeft());
    p.scale(s, s);
    // Nothing painted past the screen's edges shows in the bands around it.
    p.setClipRect(QRectF(QPointF(0, 0), m_screen));
    // In the draw screen's order: backdrop, frame, texts, buttons.
    const StageGeometry g = StageGeometry::of(m_look, m_screen, m_caption);
    StagePainter::paintBackground(p, m_screen, m_background, ratio);
    StagePainter::paintFrameWallpaper(p, g.frame, m_wallpaper, ratio);
    if (m_outlined) {
        // The pen width is divided by the scale so the dashes stay 1.5 widget pixels wide at any
        // scale.
        p.setPen(QPen(QColor(255, 255, 255, 160), 1.5 / s, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(g.frame));
    }
    StagePainter::paintTexts(p, g, Palette::color(m_look.ztys));
    StagePainter::paintButtons(p, g, m_startShown, ratio);
}

void StagePreview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragged = partAt(event->position());
    if (m_dragged == Part::Trophy)
        m_dragged = Part::None; // it follows the frame: nothing of its own to move
    m_pressAt = event->position();
    // Every move starts from this look and the total offset, so rounding does not build up over
    // many small moves.
    m_atPress = m_look;
    if (m_dragged != Part::None)
        setCursor(Qt::ClosedHandCursor);
}

void StagePreview::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragged == Part::None) {
        const Part under = partAt(event->position());
        setCursor(under == Part::None || under == Part::Trophy ? Qt::ArrowCursor
                                                               : Qt::OpenHandCursor);
        setToolTip(under == Part::Trophy ? kTrophyTip : QString());
        return;
    }
    const qreal s = scale();
    if (s <= 0)
        return;
    // Widget pixels to screen pixels to design units.
    const StageGeometry g = StageGeometry::of(m_atPress, m_screen, m_caption);
    // The offset since the press in screen pixels; with a scaleX of 2, 10 screen pixels move the
    // part 5 units.
    const QPointF moved = (event->position() - m_pressAt) / s;
    const int dx = qRound(moved.x() / g.scaleX());
    const int dy = qRound(moved.y() / g.scaleY());
    // A part stays on the screen: its left and top edges keep within it (the
    // frame wholly, where it fits), or at least no further out than they were.
    const auto within = [](int from, int by, int lowest, int highest) {
        // The range widens to include the start: a title at leftr 980, with 955 as its highest,
        // may still move left but never further right than 980.
        return std::clamp(from + by, std::min(lowest, from), std::max(highest, from));
    };
    const int w = StageGeometry::kDesignWidth, h = StageGeometry::kDesignHeight;
    Look l = m_atPress;
    switch (m_dragged) {
    case Part::Title:
        l.leftr = within(l.leftr, dx, 0, w - kTitleGrip);
        l.topr = within(l.topr, dy, 0, h - kTitleGrip);
        break;
    case Part::Frame:
        // When l.zpcd exceeds the design width, the bound is 0, so the left edge may only move
        // towards 0.
        l.zpleft = within(l.zpleft, dx, 0, std::max(0, w - l.zpcd));
        l.zptop = within(l.zptop, dy, 0, std::max(0, h - l.zpkd));
        break;
    case Part::Trophy:
    case Part::None:
        break;
    }
    // Rounding and clamping left the positions as they are, so there is no repaint and no signal.
    if (l.leftr == m_look.leftr && l.topr == m_look.topr && l.zpleft == m_look.zpleft &&
        l.zptop == m_look.zptop)
        return;
    setLook(l);
    emit lookDragged(l);
}

void StagePreview::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragged != Part::None && event->button() == Qt::LeftButton) {
        // The release point is applied as a final move before the drag ends.
        mouseMoveEvent(event);
        m_dragged = Part::None;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
