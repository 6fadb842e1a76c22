#pragma once

#include <QImage>
#include <QSize>

// The draw screen's own pictures, drawn in code so they stay sharp at any
// screen size: the stage backdrop, the picture behind the rolling photos, the
// trophy and the start button.
namespace Artwork {

QImage background(const QSize& size);
QImage frameWallpaper(const QSize& size);
QImage trophy(const QSize& size);
QImage startButton(const QSize& size);

} // namespace Artwork
