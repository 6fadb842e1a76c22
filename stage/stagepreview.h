#pragma once

#include "datastore/lookstore.h"

#include <QImage>
#include <QWidget>

// The draw screen to scale, as a look would show it: backdrop, title, photo
// frame and trophy in the screen's own artwork and layout. The title, the
// frame and the trophy can be dragged; the look follows in design units
// (the trophy has no place of its own: it moves the frame with it).
class StagePreview : public QWidget {
    Q_OBJECT
public:
    enum class Part { None, Title, Frame, Trophy };

    explicit StagePreview(QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // Pictures that replace the artwork; a null image brings it back.
    void setBackground(const QImage& picture);
    void setFrameWallpaper(const QImage& picture);

    // Design units per pixel and the stage's place in the widget.
    QRectF stageRect() const;
    // The widget point of a design point, and the part found there.
    QPointF toWidget(const QPointF& design) const;
    Part partAt(const QPointF& widgetPoint) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

signals:
    // The look changed by a drag (positions in design units).
    void lookDragged(const Look& look);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal scale() const;

    Look m_look;
    QImage m_background;
    QImage m_wallpaper;
    Part m_dragged = Part::None;
    QPointF m_pressAt; // widget point where the drag began
    Look m_atPress;    // the look when it began
};
