#include "imaging/convertplan.h"

#include <algorithm>
#include <cmath>

namespace Imaging {
namespace {

QSize scaledBy(const QSize& s, double factor) {
    return {std::max(1, int(std::lround(s.width() * factor))),
            std::max(1, int(std::lround(s.height() * factor)))};
}

} // namespace

SizePlan planSizes(const ConvertOptions& o, const QSize& upright) {
    SizePlan p;
    p.upright = p.scaled = p.final = upright;
    const int w = upright.width(), h = upright.height();
    if (o.resize != ResizeMode::Off && o.width > 0 && o.height > 0 && w > 0 && h > 0) {
        const double sx = double(o.width) / w, sy = double(o.height) / h;
        switch (o.resize) {
        case ResizeMode::Exact:
            p.scaled = p.final = QSize(o.width, o.height);
            break;
        case ResizeMode::Fit:
            p.scaled = p.final = scaledBy(upright, std::min(sx, sy));
            break;
        case ResizeMode::Fill:
            p.scaled = scaledBy(upright, std::max(sx, sy)).expandedTo(QSize(o.width, o.height));
            p.final = QSize(o.width, o.height);
            break;
        case ResizeMode::Off:
            break;
        }
    }
    if (o.type == OutputType::Ico &&
        (p.final.width() > kMaxIconSide || p.final.height() > kMaxIconSide)) {
        const double f = std::min(double(kMaxIconSide) / p.final.width(),
                                  double(kMaxIconSide) / p.final.height());
        p.scaled = scaledBy(p.scaled, f);
        p.final = scaledBy(p.final, f).boundedTo(p.scaled);
        p.iconHeld = true;
    }
    return p;
}

quint64 magickMemory(const QSize& decoded, const QSize& scaled, const QSize& final,
                     bool reoriented) {
    // The decoded picture (10 bytes a pixel with a palette index), its
    // turned copy, the resize's intermediate picture, its result, the cut,
    // and the copy that colour reduction and writing work on.
    const quint64 between = std::max(quint64(scaled.width()) * quint64(decoded.height()),
                                     quint64(decoded.width()) * quint64(scaled.height()));
    const quint64 resized = scaled == decoded ? 0 : between + area(scaled);
    return 10 * (reoriented ? 2 : 1) * area(decoded) + 8 * (resized + 2 * area(final));
}

} // namespace Imaging
