#pragma once

#include <QSize>

// JPEG pictures decode much faster at 1/2, 1/4 or 1/8 of their size: the
// decoder then skips most of the inverse DCT. These pick that scale; the
// draw screen's photo loader and the conversion pipeline both use them.
namespace JpegScale {

// The size a picture stored at `stored` decodes to at 1/`divisor`
// (rounded up, as the decoder does).
inline QSize shrunk(const QSize& stored, int divisor) {
    return {(stored.width() + divisor - 1) / divisor, (stored.height() + divisor - 1) / divisor};
}

// The largest divisor (8, 4, 2 or 1) whose decoded size is still at least
// `slack` times `wanted` in both directions. A slack below 1 accepts a
// decode slightly smaller than wanted (made up by enlarging a little).
inline int divisorFor(const QSize& stored, const QSize& wanted, double slack = 1.0) {
    if (stored.isEmpty() || wanted.isEmpty())
        return 1;
    for (int divisor : {8, 4, 2}) {
        const QSize s = shrunk(stored, divisor);
        if (s.width() >= wanted.width() * slack && s.height() >= wanted.height() * slack)
            return divisor;
    }
    return 1;
}

} // namespace JpegScale
