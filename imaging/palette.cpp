/*
 * Looks colours up by index in the fixed 16-entry table, and indexes up by colour with a linear
 * search.
 */
#include "imaging/palette.h"

namespace Palette {

namespace {
constexpr QRgb kColors[kCount] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QColor color(int index) {
    return index >= 0 && index < kCount ? QColor(kColors[index]) : QColor(Qt::black);
}

int indexOf(const QColor& c) {
    // QColor equality compares the colour spec as well as the values, so an equal colour given in
    // another spec, such as HSV, gives -1.
    for (int i = 0; i < kCount; ++i)
        if (QColor(kColors[i]) == c)
            return i;
    return -1;
}

} // namespace Palette
