#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

// A picture on the draw screen: drawn stretched to the control or fitted with
// its proportions kept, see-through where the picture is, optionally
// clickable. The scaled picture is cached per size, so repaints are cheap.
class PictureLabel : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Stretch, Fit };
    explicit PictureLabel(QWidget* parent = nullptr, Mode mode = Mode::Fit);

    void setImage(const QImage& image);
    // A picture drawn in code: drawn anew at the screen's own pixels for
    // each size, so it stays sharp at any size and scale. `reference` gives
    // its proportions.
    void setArtwork(const QSize& reference, std::function<QImage(const QSize&)> draw);
    const QImage& image() const { return m_image; }
    void setClickable(bool on);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QPixmap m_scaled;
    std::function<QImage(const QSize&)> m_draw;
    Mode m_mode;
    bool m_clickable = false;
};
