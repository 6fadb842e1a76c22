#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The photo frame: a wallpaper stretched over the frame and, centred on it,
// the photo being shown. Photos arrive already prepared at frame size, so a
// change of photo costs one blit. A participant whose photo cannot be shown
// appears as a card with the name. Under the photo the frame can carry the
// name: small while rolling, large for the winner.
class PhotoFrame : public QWidget {
    Q_OBJECT
public:
    enum class NameStyle { None, Rolling, Winner };

    explicit PhotoFrame(QWidget* parent = nullptr);

    void setWallpaper(const QImage& wallpaper);
    // The photo (null: the card with the name) and the name shown with it.
    void setPhoto(const QImage& photo, const QString& name = QString());
    void setNameStyle(NameStyle style);
    void blank();
    const QImage& photo() const { return m_photo; }
    const QString& name() const { return m_name; }
    NameStyle nameStyle() const { return m_style; }
    bool showsCard() const { return m_photo.isNull() && !m_name.isEmpty(); }

    // Height of the band the name takes at the bottom of a frame this high.
    static int nameBandHeight(NameStyle style, int frameHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCard(QPainter& p, const QRect& area);
    void paintName(QPainter& p, const QRect& band);

    QImage m_wallpaper;
    QPixmap m_wallpaperScaled;
    QImage m_photo;
    QString m_name;
    NameStyle m_style = NameStyle::None;
};
