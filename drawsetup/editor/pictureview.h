#pragma once

#include <QAbstractScrollArea>
#include <QBrush>
#include <QImage>
#include <QRect>

// A picture at a zoom in percent, with scroll bars when it is larger than the
// view and, when allowed, a rectangular selection drawn with the left button.
class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture); // keeps the zoom (or refits)
    const QImage& picture() const { return m_picture; }
    void clearPicture(); // the background colour at the same size

    double zoom() const { return m_zoom; }
    void setZoom(double percent); // 0 or below is ignored
    double fitZoom() const;       // the zoom at which the whole picture fits
    void fit();
    void setAutoFit(bool on); // refit whenever the picture or the view's size changes
    bool autoFit() const { return m_autoFit; }
    void setSmooth(bool smooth); // triangle (bilinear) filter instead of none
    bool smooth() const { return m_smooth; }
    void setBackground(const QBrush& brush);

    void setSelectable(bool on) { m_selectable = on; }
    QRect selection() const { return m_selection; } // in picture pixels; empty when none
    void setSelection(const QRect& rect);
    QRect pictureRectOnView() const; // where the picture is drawn, viewport coordinates

signals:
    void pictureMouseMoved(); // any mouse move over the view
    void zoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint toPicture(const QPoint& viewportPos) const;
    void selectBetween(const QPoint& a, const QPoint& b); // both corners included
    void updateScrollBars();

    QImage m_picture;
    double m_zoom = 100;
    bool m_autoFit = false;
    bool m_smooth = false;
    bool m_selectable = false;
    bool m_dragging = false;
    QPoint m_anchor;
    QRect m_selection;
    QBrush m_background;
};
