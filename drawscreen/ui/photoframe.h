#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The photo frame: a wallpaper stretched over the frame and, centred on it,
// the photo being shown. Photos arrive already prepared at frame size, so a
// change of photo costs one blit.
class PhotoFrame : public QWidget {
    Q_OBJECT
public:
    explicit PhotoFrame(QWidget* parent = nullptr);

    void setWallpaper(const QImage& wallpaper);
    void setPhoto(const QImage& photo);
    void blank();
    const QImage& photo() const { return m_photo; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_wallpaper;
    QPixmap m_wallpaperScaled;
    QImage m_photo;
};
