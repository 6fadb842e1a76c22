/*
 * Paints each palette colour as a 20-pixel cell with a dark grey outline, eight cells to a row,
 * and writes "FG" on the chosen one. Clicking a cell chooses it and emits changed with its index,
 * even when it was already chosen.
 */
#include "drawsetup/ui/colorgrid.h"

#include "imaging/palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kColumns = 8;
constexpr int kCell = 20;
} // namespace

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // both rows, always whole
}

QSize ColorGrid::minimumSizeHint() const {
    return sizeHint();
}

QSize ColorGrid::sizeHint() const {
    return QSize(kColumns * kCell + 1, 2 * kCell + 1);
}

// The column is index % 8 and the row is index / 8, so index 9 gives x 20, y 20, 20 by 20.
QRect ColorGrid::cell(int index) const {
    return QRect((index % kColumns) * kCell, (index / kColumns) * kCell, kCell, kCell);
}

void ColorGrid::setForegroundIndex(int index) {
    m_index = (index >= 0 && index < Palette::kCount) ? index : -1;
    update();
}

void ColorGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < Palette::kCount; ++i) {
        p.fillRect(cell(i), Palette::color(i));
        p.setPen(Qt::darkGray);
        p.drawRect(cell(i).adjusted(0, 0, -1, -1));
    }
    if (m_index >= 0) {
        // The text is black on light colours (grey above 128) and white on dark ones, so "FG"
        // stays readable.
        p.setPen(QPen(qGray(Palette::color(m_index).rgb()) > 128 ? Qt::black : Qt::white, 2));
        p.drawText(cell(m_index), Qt::AlignCenter, QStringLiteral("FG"));
    }
}

void ColorGrid::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < Palette::kCount; ++i)
        if (cell(i).contains(event->position().toPoint())) {
            setForegroundIndex(i);
            emit changed(i);
            return;
        }
}
