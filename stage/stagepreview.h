#pragma once

#include "datastore/lookstore.h"

#include <QImage>
#include <QWidget>

// The draw screen to scale, as a look would show it on a screen of a given
// size: laid out by StageGeometry and painted by StagePainter, as the draw
// screen lays out and paints itself. The title and the frame can be dragged,
// and stay on the screen; the look follows in design units. The trophy has
// no place of its own (it follows the frame): it does not move, and says so.
class StagePreview : public QWidget {
    Q_OBJECT
public:
    enum class Part { None, Title, Frame, Trophy };
    static inline const QString kTrophyTip = QStringLiteral("奖杯跟着照片框走：拖动照片框来移动它");

    explicit StagePreview(QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    // Pictures that replace the artwork; a null image brings it back.
    void setBackground(const QImage& picture);
    void setFrameWallpaper(const QImage& picture);
    // The screen shown (the primary screen's size unless set) and its caption.
    void setScreenSize(const QSize& size);
    void setCaption(const QString& caption);
    // The start button, and a dashed line around the frame that shows where
    // it can be dragged (both on unless set).
    void setStartShown(bool shown);
    void setFrameOutlined(bool outlined);

    // The screen's place in the widget, scaled to fit.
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

    static constexpr int kTitleGrip = 40; // design units of the title kept on the screen

    Look m_look;
    QSize m_screen;
    QString m_caption = QStringLiteral("一等奖(1/10)");
    bool m_startShown = true;
    bool m_outlined = true;
    QImage m_background;
    QImage m_wallpaper;
    Part m_dragged = Part::None;
    QPointF m_pressAt; // widget point where the drag began
    Look m_atPress;    // the look when it began
};
