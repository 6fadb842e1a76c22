#include "stage/stagegeometry.h"

#include "stage/stagelayout.h"
#include "stage/textfit.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

int roundi(qreal v) {
    return int(std::lround(v));
}

// The lines `text` takes at `width` with `font`, breaking anywhere a line may
// break (Chinese text between any two characters).
QStringList wrapped(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QFont sized(const QFont& font, int pixels) {
    QFont f = font;
    f.setPixelSize(std::max(1, pixels));
    return f;
}

// The title in at most two lines within width × height: one line at full
// size, else two, else smaller (down to 40 %), and cut only then.
void fitTitle(const QFont& font, const QString& text, int width, int height, QFont* fitted,
              QStringList* lines) {
    const int full = font.pixelSize();
    for (int px = full; px >= std::max(6, full * 2 / 5); px = px - std::max(1, px / 20)) {
        const QFont f = sized(font, px);
        const QFontMetrics fm(f);
        for (int count : {1, 2}) {
            const QStringList l = count == 1 ? QStringList{text} : wrapped(text, f, width);
            const bool fitsWidth = std::all_of(l.begin(), l.end(), [&](const QString& s) {
                return fm.horizontalAdvance(s) <= width;
            });
            if (l.size() == count && fitsWidth && fm.height() * count <= height) {
                *fitted = f;
                *lines = l;
                return;
            }
        }
        if (px == 1)
            break;
    }
    const QFont f = sized(font, std::max(6, full * 2 / 5));
    const QFontMetrics fm(f);
    QStringList l = wrapped(text, f, width);
    if (l.size() > 2 || fm.height() * 2 > height) {
        // Cut: as much as two lines hold (one when there is no room for two).
        const int room = fm.height() * 2 <= height ? 2 : 1;
        QString rest = text;
        QStringList kept;
        for (int i = 0; i < room; ++i) {
            const QStringList w = wrapped(rest, f, width);
            if (i == room - 1) {
                kept << fm.elidedText(rest, Qt::ElideRight, width);
                break;
            }
            kept << w.value(0);
            rest = rest.mid(w.value(0).size()).trimmed();
        }
        l = kept;
    }
    *fitted = f;
    *lines = l;
}

} // namespace

StageGeometry StageGeometry::of(const Look& look, const QSize& screen, const QString& caption) {
    StageGeometry g;
    g.screen = screen;
    const int w = std::max(1, screen.width());
    const int h = std::max(1, screen.height());
    const qreal sx = g.scaleX(), sy = g.scaleY();
    const auto scaled = [&](int x, int y, int width, int height) {
        return QRect(roundi(x * sx), roundi(y * sy), std::max(1, roundi(width * sx)),
                     std::max(1, roundi(height * sy)));
    };
    g.margin = std::max(4, w / 100);

    g.frame = scaled(look.zpleft, look.zptop, std::max(1, look.zpcd), std::max(1, look.zpkd));
    // The trophy keeps its distance to the frame's left edge but never leaves
    // the screen: it is the only way to the winners list.
    g.trophy = scaled(look.zpleft + StageLayout::kTrophyOffset, 16, 81, 65);
    g.trophy.moveLeft(std::clamp(g.trophy.x(), 0, std::max(0, w - g.trophy.width() - g.margin)));
    g.startButton = scaled(848, 650, 100, 50);
    g.startButton.moveLeft(
        std::clamp(g.startButton.x(), 0, std::max(0, w - g.startButton.width() - g.margin)));
    g.startButton.moveTop(
        std::clamp(g.startButton.y(), 0, std::max(0, h - g.startButton.height() - g.margin)));

    // The hint sits beside the trophy, never under it.
    g.hintFont = sized(StageLayout::lookFont(look), std::max(10, roundi(12 * sy)));
    g.hintFont.setBold(false);
    const QFontMetrics hm(g.hintFont);
    const int hintWidth = hm.horizontalAdvance(kHint) + 2;
    g.hint = QRect(g.trophy.x() - g.margin / 2 - hintWidth, g.trophy.center().y() - hm.height() / 2,
                   hintWidth, hm.height());
    if (g.hint.x() < 0) // no room on the left: under it, by the screen's edge
        g.hint.moveTo(std::max(0, g.trophy.right() - hintWidth), g.trophy.bottom() + 2);

    // The title: its stored place and size, two lines before smaller.
    const QFont lookFont = sized(StageLayout::lookFont(look), roundi(look.ztdx * 4.0 / 3.0 * sy));
    const int left = roundi(look.leftr * sx), top = roundi(look.topr * sy);
    int right = std::min(left + roundi(StageLayout::kTitleBoxWidth * sx), w - g.margin);
    for (const QRect& r : {g.hint, g.trophy})
        if (r.x() > left && r.y() < top + QFontMetrics(lookFont).height() * 2)
            right = std::min(right, r.x() - g.margin);
    const int titleWidth = std::max(1, right - left);
    // It ends above the frame when it starts above it: that is its room.
    int titleHeight =
        std::max(roundi(StageLayout::kTitleBoxHeight * sy), QFontMetrics(lookFont).height() * 2);
    if (top < g.frame.y())
        titleHeight = g.frame.y() - g.margin / 2 - top;
    titleHeight = std::max(1, std::min(titleHeight, h - top));
    const QString titleText = look.btmc.isEmpty() ? StageLayout::defaultTitle() : look.btmc;
    fitTitle(lookFont, titleText, titleWidth, titleHeight, &g.titleFont, &g.titleLines);
    const int lineHeight = QFontMetrics(g.titleFont).height();
    g.title = QRect(left, top, titleWidth, lineHeight * int(g.titleLines.size()));

    g.m_captionFont = lookFont;
    g.placeCaption(caption);
    return g;
}

void StageGeometry::placeCaption(const QString& caption) {
    // Centred under the frame, above the bottom of the screen, before the
    // start button.
    const int w = std::max(1, screen.width()), h = std::max(1, screen.height());
    const int below = frame.bottom() + 1 + margin / 2;
    const int room = std::max(0, h - margin / 2 - below);
    const int centre = frame.center().x();
    int half = std::max(frame.width() / 2, std::min(centre, w - centre) - margin);
    if (startButton.x() > centre && startButton.bottom() >= below)
        half = std::min(half, startButton.x() - margin - centre);
    half = std::max(1, std::min({half, centre, w - centre}));
    QFont font = m_captionFont;
    // As large as stored, but never taller than the room under the frame.
    const int tallest = std::max(8, room);
    while (QFontMetrics(font).height() > tallest && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    const QString counter = TextFit::counterOf(caption);
    const TextFit::Fitted fitted =
        TextFit::fit(font, caption.chopped(counter.size()), 2 * half, 0.6, counter);
    captionFont = fitted.font;
    captionText = fitted.text;
    const int captionHeight = QFontMetrics(captionFont).height();
    const int captionTop = room >= captionHeight ? below : std::max(0, h - captionHeight);
    this->caption = QRect(centre - half, captionTop, 2 * half, captionHeight);
}

QRect StageGeometry::freeSpot(int smallest, int largest, int below) const {
    const QRect area(QPoint(0, 0), screen);
    const QRect taken[] = {frame, trophy, startButton, hint, title, caption};
    for (int side = largest; side >= smallest; side -= std::max(1, side / 10)) {
        const int tall = side + below;
        const int middle = (area.height() - tall) / 2;
        const QRect spots[] = {
            {margin, middle, side, tall},
            {area.width() - margin - side, middle, side, tall},
            {margin, area.height() - margin - tall, side, tall},
            {area.width() - margin - side, area.height() - margin - tall, side, tall},
            {margin, margin, side, tall},
        };
        for (const QRect& spot : spots) {
            const bool free = std::none_of(std::begin(taken), std::end(taken), [&](const QRect& t) {
                return t.isValid() && t.intersects(spot);
            });
            if (free && area.contains(spot))
                return spot;
        }
    }
    return QRect();
}
