#include "stage/signinwalllayout.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 areaOf(const QRect& r) {
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}

// The largest square cells (side, columns) that hold `count` cells in `box`.
std::pair<int, int> bestGrid(const QSize& box, int count, int gap) {
    int bestSide = 0, bestColumns = 1;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const int side = std::min((box.width() - (columns - 1) * gap) / columns,
                                  (box.height() - (rows - 1) * gap) / rows);
        if (side > bestSide) {
            bestSide = side;
            bestColumns = columns;
        }
    }
    return {bestSide, bestColumns};
}

} // namespace

QRect SigninWallLayout::clearPart(const QRect& within, const QVector<QRect>& keepClear) {
    if (!within.isValid())
        return QRect();
    for (int i = 0; i < keepClear.size(); ++i) {
        const QRect& t = keepClear[i];
        if (!t.isValid() || !t.intersects(within))
            continue;
        // The four slabs of `within` beside this one, each cleared of the rest.
        const QVector<QRect> rest = keepClear.mid(i + 1);
        const QRect slabs[] = {
            QRect(QPoint(within.left(), within.top()), QPoint(within.right(), t.top() - 1)),
            QRect(QPoint(within.left(), t.bottom() + 1), QPoint(within.right(), within.bottom())),
            QRect(QPoint(within.left(), within.top()), QPoint(t.left() - 1, within.bottom())),
            QRect(QPoint(t.right() + 1, within.top()), QPoint(within.right(), within.bottom())),
        };
        QRect best;
        for (const QRect& slab : slabs) {
            const QRect clear = clearPart(slab, rest);
            if (areaOf(clear) > areaOf(best))
                best = clear;
        }
        return best;
    }
    return within;
}

SigninWallLayout SigninWallLayout::of(const QRect& frame, const QVector<QRect>& keepClear,
                                      int people) {
    SigninWallLayout w;
    const QRect clear = clearPart(frame, keepClear);
    if (clear.width() < 80 || clear.height() < 80)
        return w; // no room worth a wall
    w.area = clear;
    const int shorter = std::min(clear.width(), clear.height());
    const int pad = std::max(4, shorter / 50);
    w.gap = std::max(2, shorter / 120);
    const QRect inner = clear.adjusted(pad, pad, -pad, -pad);

    w.countPixels = std::clamp(inner.height() / 13, 14, 64);
    w.countBox = QRect(inner.left(), inner.top(), inner.width(), w.countPixels * 3 / 2);
    if (people <= 0)
        return w;

    const QRect rest(QPoint(inner.left(), w.countBox.bottom() + 1 + w.gap), inner.bottomRight());
    if (rest.height() < 40)
        return w;
    const int others = people - 1;
    const bool wide = rest.width() >= rest.height();
    QRect big = rest;
    QRect grid;
    if (others > 0 && wide) {
        big.setWidth(rest.width() * 2 / 5);
        grid = QRect(QPoint(big.right() + 1 + 2 * w.gap, rest.top()), rest.bottomRight());
    } else if (others > 0) {
        big.setHeight(rest.height() * 9 / 20);
        grid = QRect(QPoint(rest.left(), big.bottom() + 1 + 2 * w.gap), rest.bottomRight());
    }

    // The newest: a square photo with the welcome line under it.
    w.welcomePixels = std::clamp(big.height() / 11, 14, 72);
    const int band = w.welcomePixels * 3 / 2;
    const int side = std::max(1, std::min(big.width(), big.height() - band - w.gap));
    w.bigPhoto = QRect(big.left() + (big.width() - side) / 2, big.top(), side, side);
    w.welcomeBox = QRect(big.left(), w.bigPhoto.bottom() + 1 + w.gap, big.width(), band);

    if (others <= 0 || !grid.isValid())
        return w;
    // The others: the largest cells that hold them all, never as large as
    // the newest and never smaller than a face can be told at.
    const int smallest = std::max(12, std::min(grid.width(), grid.height()) / 18);
    auto [cell, columns] = bestGrid(grid.size(), others, w.gap);
    cell = std::min(cell, side * 3 / 5);
    int shown = others;
    if (cell < smallest) {
        cell = smallest;
        columns = std::max(1, (grid.width() + w.gap) / (cell + w.gap));
        const int rows = std::max(0, (grid.height() + w.gap) / (cell + w.gap));
        shown = std::min(others, columns * rows);
    }
    if (cell <= 0 || shown <= 0)
        return w;
    columns = std::min(columns, shown);
    const int rows = (shown + columns - 1) / columns;
    const int usedWidth = columns * cell + (columns - 1) * w.gap;
    const int usedHeight = rows * cell + (rows - 1) * w.gap;
    const int left = grid.left() + (grid.width() - usedWidth) / 2;
    const int top = grid.top() + std::max(0, (grid.height() - usedHeight) / 2);
    w.cells.reserve(shown);
    for (int i = 0; i < shown; ++i)
        w.cells << QRect(left + (i % columns) * (cell + w.gap),
                         top + (i / columns) * (cell + w.gap), cell, cell);
    return w;
}

QVector<QRect> SigninWallLayout::parts() const {
    QVector<QRect> all;
    for (const QRect& r : {countBox, bigPhoto, welcomeBox})
        if (r.isValid())
            all << r;
    return all + cells;
}
