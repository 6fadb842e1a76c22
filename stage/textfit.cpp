/*
 * Shrinks a font in 5% steps from full size down to minScale until text plus keep fits the width.
 * At minScale, only text is elided, and keep stays whole. counterOf finds such a tail in a
 * caption.
 */
#include "stage/textfit.h"

#include <QFontMetrics>
#include <QRegularExpression>

namespace TextFit {

namespace {

QFont scaled(const QFont& font, qreal scale) {
    QFont f = font;
    // A pixel-sized font scales its pixels, otherwise its points, and both stay at least 1.
    if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    else
        f.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return f;
}

} // namespace

Fitted fit(const QFont& font, const QString& text, int width, qreal minScale, const QString& keep) {
    const QString whole = text + keep;
    if (width <= 0)
        return {font, whole};
    // The epsilon lets repeated subtractions of 0.05 still reach a minScale of 0.6 despite
    // rounding error.
    for (qreal scale = 1.0; scale >= minScale - 1e-9; scale -= 0.05) {
        const QFont f = scaled(font, scale);
        if (QFontMetrics(f).horizontalAdvance(whole) <= width)
            return {f, whole};
    }
    const QFont f = scaled(font, minScale);
    const QFontMetrics fm(f);
    const int room = std::max(0, width - fm.horizontalAdvance(keep));
    return {f, fm.elidedText(text, Qt::ElideRight, room) + keep};
}

QString counterOf(const QString& caption) {
    static const QRegularExpression counter(QStringLiteral("\\(\\d+/\\d+\\)$"));
    const QRegularExpressionMatch m = counter.match(caption);
    return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace TextFit
