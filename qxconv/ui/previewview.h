#pragma once

#include <QImage>
#include <QWidget>

// A small picture view: the picture fitted into it, on white with a
// chessboard of 4-pixel squares behind transparent parts.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QSize size, QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void clear();
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
