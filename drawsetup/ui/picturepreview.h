#pragma once

#include <QImage>
#include <QWidget>

// A picture fitted into the view, without scroll bars.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    bool loadFile(const QString& path); // false (and empty) when it cannot be read
    void clearPicture();
    void setPicture(const QImage& image); // a picture from memory (live video, thumbnails)
    const QImage& picture() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
