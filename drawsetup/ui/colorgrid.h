#pragma once

#include <QWidget>

// The 16 standard colours in two rows of eight; one cell is the chosen one.
class ColorGrid : public QWidget {
    Q_OBJECT
public:
    explicit ColorGrid(QWidget* parent = nullptr);

    int foregroundIndex() const { return m_index; }
    void setForegroundIndex(int index); // outside 0..15: none chosen

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect cell(int index) const;
    int m_index = 1;
};
