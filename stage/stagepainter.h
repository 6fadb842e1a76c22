#pragma once

#include "stage/stagegeometry.h"

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

// Painting the draw screen's parts the same way on the screen and in the
// settings program's preview. Text keeps a halo of the opposite brightness,
// so it reads on any background.
namespace StagePainter {

// The background picture stretched over the screen (the artwork when null).
void paintBackground(QPainter& p, const QSize& screen, const QImage& picture, qreal pixelRatio);
// The frame's picture stretched over it (the artwork when null), see-through
// where the picture is.
void paintFrameWallpaper(QPainter& p, const QRect& frame, const QImage& wallpaper,
                         qreal pixelRatio);
// Title, caption and the hint by the trophy, in the look's colour.
void paintTexts(QPainter& p, const StageGeometry& g, const QColor& colour);
// The proportions the trophy's and the start button's artwork keep.
inline constexpr QSize kTrophyArtwork(162, 130);
inline constexpr QSize kStartArtwork(200, 100);
// The trophy and, when shown, the start button.
void paintButtons(QPainter& p, const StageGeometry& g, bool startShown, qreal pixelRatio);

// A line of text centred in `box`, with the halo.
void paintText(QPainter& p, const QRect& box, const QString& text, const QFont& font,
               const QColor& colour);
// A line of text whose baseline starts at `origin`, on a rim `width` pixels
// wide: the glyphs are drawn once in the rim's colour and laid around the
// text eight times. Many times cheaper than stroking the glyphs' outlines,
// which is what the roll needs at every tick.
void paintRimmedText(QPainter& p, const QPointF& origin, const QString& text, const QFont& font,
                     const QColor& fill, const QColor& rim, qreal width);

} // namespace StagePainter
