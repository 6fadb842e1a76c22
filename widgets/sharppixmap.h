#pragma once

#include <QPixmap>
#include <QSize>

class QImage;
class QWidget;

// Icons and thumbnails at the screen's real resolution: at a scale factor of 2
// a 120×120 thumbnail is made of 240×240 pixels, so it stays sharp.

// Device pixels of a box of `logical` size on the widget's screen.
QSize DeviceSize(const QWidget* widget, const QSize& logical);

// `picture` fitted into `logicalBox` (aspect kept, smooth) as a pixmap that
// paints at `logicalBox` on a screen of this pixel ratio.
QPixmap SharpPixmap(const QImage& picture, const QSize& logicalBox, qreal pixelRatio);
