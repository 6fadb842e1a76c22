#pragma once

#include "imaging/convertoptions.h"

#include <QSize>
#include <QtGlobal>

namespace Imaging {

// The sizes one conversion goes through, worked out from the options and the
// picture's upright size before any pixel is decoded.
struct SizePlan {
    QSize upright;         // the picture as it is meant to be seen
    QSize scaled;          // after resampling (Fill covers the target, then is cut)
    QSize final;           // after the resize step, before any rotation
    bool iconHeld = false; // shrunk to the largest size an icon may have
    bool resamples() const { return scaled != upright; }
};

SizePlan planSizes(const ConvertOptions& options, const QSize& upright);

// Bytes one picture takes in ImageMagick at its peak (8 to 10 bytes a pixel):
// decoded at `decoded`, turned upright when `reoriented`, resampled to
// `scaled` and cut to `final`.
quint64 magickMemory(const QSize& decoded, const QSize& scaled, const QSize& final,
                     bool reoriented);

inline quint64 area(const QSize& s) {
    return s.isValid() ? quint64(s.width()) * quint64(s.height()) : 0;
}

} // namespace Imaging
