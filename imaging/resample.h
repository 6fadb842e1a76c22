#pragma once

#include "imaging/convertoptions.h"

#include <QImage>
#include <QSize>

namespace Imaging {

// The picture resampled to `size` with the named filter, in two separable
// passes (columns, then rows) on 8-bit samples. Takes Format_RGB888 or
// Format_Grayscale8 and gives the same format; other formats are converted
// to RGB888 first. Thread-safe.
QImage resampled(const QImage& image, const QSize& size, ResampleFilter filter);

// The memory resampled() takes at its peak besides its input, in bytes.
quint64 resampleMemory(const QSize& from, const QSize& to, int channels);

} // namespace Imaging
