/*
 * Lays out and paints a grid of cells, each a photo with a name band directly under it, over a
 * see-through background. layoutFor tries every column count, scores each grid by how tall a
 * portrait photo shows times the name size squared, and keeps the rectangles of the best one.
 * setCount and resizeEvent rebuild that layout, while setCell and clearCells fill or empty the
 * cells and repaint. paintEvent walks cells and rectangles together, bounded by both lengths.
 * Winners mode frames each photo and paints the names in gold.
 */
#include "drawscreen/ui/photogrid.h"

#include "stage/stagepainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Between cells, in pixels: less when the cells are small.
int gapFor(double cellWidth) {
    // Example: 200-pixel cells get a 5-pixel gap, 80-pixel cells 2, and anything from 280 pixels
    // up is capped at 6.
    return std::clamp(int(cellWidth / 40), 2, 6);
}

} // namespace

PhotoGrid::Layout PhotoGrid::layoutFor(int count, const QSize& area) {
    Layout best;
    double bestScore = -1;
    // Zero or negative counts are laid out as one cell, matching setCount's cell vector of at
    // least one.
    count = std::max(1, count);
    for (int columns = 1; columns <= count; ++columns) {
        // Rounds up: 7 cells in 3 columns need 3 rows.
        const int rows = (count + columns - 1) / columns;
        const double cellW = double(area.width()) / columns;
        const double cellH = double(area.height()) / rows;
        const int kGap = gapFor(cellW);
        // Six Chinese characters across the band, and no taller than a
        // quarter of the cell.
        const double namePx = std::min(cellH * 0.26, (cellW - kGap - 2) / 6.0);
        const double band = namePx * 1.35;
        const double photoW = cellW - kGap, photoH = cellH - band - kGap;
        // If every column count fails here, the empty default Layout is returned: nothing is
        // painted and photoBox is empty.
        if (namePx < 8 || photoH < 8 || photoW < 8)
            continue;
        // Photos are portraits (3:4) as a rule: how tall one shows.
        const double shown = std::min(photoH, photoW * 4.0 / 3.0);
        const double score = shown * namePx * namePx;
        // Strictly better only, so on a tie the grid with fewer columns, tried first, is kept.
        if (score <= bestScore)
            continue;
        bestScore = score;
        // Clears the rectangles of an earlier, worse candidate before this one's are appended.
        best = Layout{};
        best.columns = columns;
        best.rows = rows;
        best.namePixels = int(namePx);
        // The last row is centred when it is not full.
        for (int i = 0; i < count; ++i) {
            const int row = i / columns, col = i % columns;
            const int inRow = row == rows - 1 ? count - row * columns : columns;
            // Example: 7 cells in 3 columns leave 1 in the last row, shifted by one cell width
            // into the middle column.
            const double offset = (columns - inRow) * cellW / 2.0;
            const QRectF cell(offset + col * cellW, row * cellH, cellW, cellH);
            // Half a gap on each side puts a full gap between neighbours.
            const QRectF inner = cell.adjusted(kGap / 2.0, kGap / 2.0, -kGap / 2.0, -kGap / 2.0);
            best.photos
                << QRectF(inner.x(), inner.y(), inner.width(), inner.height() - band).toRect();
            best.names << QRectF(inner.x(), inner.bottom() - band, inner.width(), band).toRect();
        }
    }
    return best;
}

// The frame behind shows through empty cells, and clicks pass to the widgets under the grid.
PhotoGrid::PhotoGrid(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PhotoGrid::setCount(int count) {
    // Every cell starts empty and winners mode is left, so a new count starts a fresh draw.
    m_cells = QVector<Cell>(std::max(1, count));
    m_layout = layoutFor(count, size());
    m_winners = false;
    update();
}

void PhotoGrid::resizeEvent(QResizeEvent* event) {
    m_layout = layoutFor(m_cells.size(), size());
    QWidget::resizeEvent(event);
}

QSize PhotoGrid::photoBox() const {
    if (m_layout.photos.isEmpty())
        return QSize();
    // The first cell stands for all of them, since every cell has the same size up to rounding.
    return (QSizeF(m_layout.photos.first().size()) * devicePixelRatioF()).toSize();
}

void PhotoGrid::setCell(int index, const QImage& photo, const QString& name) {
    if (index < 0 || index >= m_cells.size())
        return;
    m_cells[index] = {photo, name};
    // QVector::value yields an empty rectangle past the layout's end, so only rectangles that
    // exist are repainted.
    update(m_layout.photos.value(index).united(m_layout.names.value(index)));
}

void PhotoGrid::clearCells() {
    for (Cell& c : m_cells)
        c = Cell{};
    update();
}

void PhotoGrid::setWinners(bool winners) {
    m_winners = winners;
    update();
}

void PhotoGrid::paintName(QPainter& p, const QRect& band, const QString& name) const {
    if (name.isEmpty())
        return;
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setBold(true);
    f.setPixelSize(std::max(8, m_layout.namePixels));
    // A name wider than the band shrinks a little, and is cut only then.
    const int room = band.width() - 2;
    const int wide = QFontMetrics(f).horizontalAdvance(name);
    // Example: size 40, room 200, name 250 wide shrinks to 32. A name 400 wide would reach 20, but
    // stops at the floor of 28 and is then elided.
    if (wide > room)
        f.setPixelSize(std::max(std::max(8, m_layout.namePixels * 7 / 10),
                                f.pixelSize() * room / std::max(1, wide)));
    const QString text = QFontMetrics(f).elidedText(name, Qt::ElideRight, room);
    if (m_winners) {
        StagePainter::paintText(p, band, text, f, QColor(255, 226, 80));
        return;
    }
    // Twenty names at every tick: the cheap rim.
    const QFontMetrics fm(f);
    const QPointF origin(band.x() + (band.width() - fm.horizontalAdvance(text)) / 2.0,
                         band.y() + (band.height() - fm.height()) / 2.0 + fm.ascent());
    StagePainter::paintRimmedText(p, origin, text, f, Qt::white, QColor(0, 0, 0, 190),
                                  std::max<qreal>(2.0, fm.height() / 10.0));
}

void PhotoGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < m_cells.size() && i < m_layout.photos.size(); ++i) {
        const Cell& c = m_cells[i];
        const QRect area = m_layout.photos[i];
        if (!c.photo.isNull()) {
            QSize s = c.photo.deviceIndependentSize().toSize();
            // The photo is fitted both up and down, keeping its proportions.
            s.scale(area.size(), Qt::KeepAspectRatio);
            const QRect target(area.x() + (area.width() - s.width()) / 2,
                               area.y() + (area.height() - s.height()) / 2, s.width(), s.height());
            p.drawImage(target, c.photo);
            if (m_winners) {
                p.setPen(QPen(QColor(255, 215, 0), std::max(2, area.width() / 60)));
                p.setBrush(Qt::NoBrush);
                // The pen is centred on the path, so drawing one pixel inside keeps the frame on
                // the photo.
                p.drawRect(target.adjusted(1, 1, -1, -1));
            }
        } else if (!c.name.isEmpty()) {
            p.fillRect(area, QColor(236, 230, 220, 220)); // no picture: the name stands
        }
        paintName(p, m_layout.names[i], c.name);
    }
}
