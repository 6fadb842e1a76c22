/*
 * Draws the stage's parts on any QPainter, so the same calls serve the draw screen and a scaled
 * preview. Pictures are stretched over their rects, and artwork is rendered at the device pixels
 * the target will show, from pixelRatio, so it stays sharp under scaling. paintText centres a line
 * in its box and strokes a halo before filling it. paintTexts stacks the title lines one font
 * height apart and then adds the caption and the hint.
 */
#include "stage/stagepainter.h"

#include "imaging/artwork.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace StagePainter {

namespace {

QSize pixelsOf(const QSize& size, qreal ratio) {
    // Device pixels for a logical size: 100×50 at ratio 1.5 gives 150×75.
    return (QSizeF(size) * ratio).toSize();
}

} // namespace

void paintBackground(QPainter& p, const QSize& screen, const QImage& picture, qreal pixelRatio) {
    const QRect all(QPoint(0, 0), screen);
    p.drawImage(all,
                picture.isNull() ? Artwork::background(pixelsOf(screen, pixelRatio)) : picture);
}

void paintFrameWallpaper(QPainter& p, const QRect& frame, const QImage& wallpaper,
                         qreal pixelRatio) {
    const QSize pixels = pixelsOf(frame.size(), pixelRatio);
    p.drawImage(frame, wallpaper.isNull() ? Artwork::frameWallpaper(pixels)
                                          : wallpaper.scaled(pixels, Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation));
}

void paintText(QPainter& p, const QRect& box, const QString& text, const QFont& font,
               const QColor& colour) {
    if (text.isEmpty())
        return;
    const QFontMetrics fm(font);
    const qreal x = box.x() + (box.width() - fm.horizontalAdvance(text)) / 2.0;
    // Centres the line height in the box, then moves down by the ascent to the baseline that
    // addText expects.
    const qreal baseline = box.y() + (box.height() - fm.height()) / 2.0 + fm.ascent();
    QPainterPath path;
    path.addText(QPointF(x, baseline), font, text);
    // The halo: dark around light text, light around dark text.
    const bool light = colour.lightnessF() >= 0.5;
    const QColor halo = light ? QColor(0, 0, 0, 190) : QColor(255, 255, 255, 200);
    // The halo grows with the text: a tenth of its line height, but never under 2 px. It is
    // stroked first, so the fill then covers its inner half.
    const qreal width = std::max<qreal>(2.0, fm.height() / 10.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, QPen(halo, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, colour);
    p.restore();
}

void paintRimmedText(QPainter& p, const QPointF& origin, const QString& text, const QFont& font,
                     const QColor& fill, const QColor& rim, qreal width) {
    if (text.isEmpty())
        return;
    const QFontMetricsF fm(font);
    // The glyph image is made at the target's pixel ratio so the rim stays sharp; without a
    // device, 1 is used.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Room for the rim around the glyphs inside the image: a width of 2.5 gives 4 px on each side.
    const int pad = int(std::ceil(width)) + 1;
    const QSizeF logical(fm.horizontalAdvance(text) + 2 * pad, fm.height() + 2 * pad);
    QImage glyphs((logical * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    glyphs.setDevicePixelRatio(dpr);
    glyphs.fill(Qt::transparent);
    {
        QPainter g(&glyphs);
        g.setFont(font);
        g.setPen(rim);
        g.drawText(QPointF(pad, pad + fm.ascent()), text);
    }
    // The image's top-left that lands its drawn baseline on origin, since the glyphs sit at pad
    // plus the ascent.
    const QPointF topLeft = origin - QPointF(pad, pad + fm.ascent());
    // 0.7071 is about 1/√2, so the four diagonal copies lie as far off as the straight ones.
    const qreal d = width * 0.7071;
    for (const QPointF& offset :
         {QPointF(width, 0), QPointF(-width, 0), QPointF(0, width), QPointF(0, -width),
          QPointF(d, d), QPointF(d, -d), QPointF(-d, d), QPointF(-d, -d)})
        p.drawImage(topLeft + offset, glyphs);
    p.save();
    p.setFont(font);
    p.setPen(fill);
    p.drawText(origin, text);
    p.restore();
}

void paintTexts(QPainter& p, const StageGeometry& g, const QColor& colour) {
    const int line = QFontMetrics(g.titleFont).height();
    for (int i = 0; i < g.titleLines.size(); ++i)
        paintText(p, QRect(g.title.x(), g.title.y() + i * line, g.title.width(), line),
                  g.titleLines[i], g.titleFont, colour);
    paintText(p, g.caption, g.captionText, g.captionFont, colour);
    paintText(p, g.hint, StageGeometry::kHint, g.hintFont, Qt::white);
}

void paintButtons(QPainter& p, const StageGeometry& g, bool startShown, qreal pixelRatio) {
    // Each keeps its artwork's proportions, centred in its place.
    const auto fitted = [&](const QRect& place, const QSize& reference,
                            QImage (*draw)(const QSize&)) {
        // A 162×130 trophy in a 100×100 place becomes 100×80 and is then offset 10 px down.
        const QSize size = reference.scaled(place.size(), Qt::KeepAspectRatio);
        const QRect target(place.x() + (place.width() - size.width()) / 2,
                           place.y() + (place.height() - size.height()) / 2, size.width(),
                           size.height());
        p.drawImage(target, draw(pixelsOf(size, pixelRatio)));
    };
    fitted(g.trophy, kTrophyArtwork, &Artwork::trophy);
    if (startShown)
        fitted(g.startButton, kStartArtwork, &Artwork::startButton);
}

} // namespace StagePainter
