#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture on the draw screen: drawn stretched to the control or fitted with
// its proportions kept, see-through where the picture is, optionally
// clickable. The scaled picture is cached per size, so repaints are cheap.
class PictureLabel : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Stretch, Fit };
    explicit PictureLabel(QWidget* parent = nullptr, Mode mode = Mode::Fit);

    void setImage(const QImage& image);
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
    Mode m_mode;
    bool m_clickable = false;
};
