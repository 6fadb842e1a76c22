#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

// The frames of a draw of several winners: one cell per winner in a grid
// that fills the photo frame, each photo with its name under it, never over
// it. While rolling each cell shows a different person; at the stop the
// winners, their names large. Transparent where no photo is: the frame's
// picture shows behind it.
class PhotoGrid : public QWidget {
    Q_OBJECT
public:
    // Where the cells of a grid go in an area of a given size.
    struct Layout {
        int columns = 1, rows = 1;
        QVector<QRect> photos; // each cell's photo area
        QVector<QRect> names;  // each cell's name band, under its photo
        int namePixels = 0;    // the names' font size
    };
    // The grid for `count` cells that shows the photos largest while the
    // names stay large: 6 Chinese characters fit a name band, and the
    // product of photo height and name size squared is the largest.
    static Layout layoutFor(int count, const QSize& area);

    explicit PhotoGrid(QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return m_cells.size(); }
    const Layout& layout() const { return m_layout; }
    // The size photos are prepared at for the cells, in device pixels.
    QSize photoBox() const;

    void setCell(int index, const QImage& photo, const QString& name);
    void clearCells();
    // Winners: their names large and bright, the cells framed.
    void setWinners(bool winners);
    bool showsWinners() const { return m_winners; }
    QString nameAt(int index) const { return m_cells.value(index).name; }
    bool hasPhoto(int index) const { return !m_cells.value(index).photo.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell {
        QImage photo;
        QString name;
    };
    void paintName(QPainter& p, const QRect& band, const QString& name) const;

    QVector<Cell> m_cells;
    Layout m_layout;
    bool m_winners = false;
};
