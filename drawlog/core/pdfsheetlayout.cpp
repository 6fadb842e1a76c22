/*
 * Paginates and paints the winners sheet in device pixels at kDpi. run moves a vertical cursor
 * down the page through the winners, grouped by consecutive equal prize with kColumns cards to a
 * row, and then through the voided list at one line each. It breaks the page whenever the next
 * block would pass the body's bottom. With a null painter it only counts pages, so both passes
 * break at the same places. header draws the title, export time, log head, log note and page
 * number on each page, and the other private methods draw headings, cards, photos and voided
 * lines.
 */
#include "drawlog/core/pdfsheetlayout.h"

#include "drawlog/core/winnersheet.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace {

// The sheet's fonts differ only in size and weight; Qt tries the family list in order and uses the
// first face it finds.
QFont sheetFont(double points, bool bold) {
    QFont f;
    // TrueType CJK faces first: their text stays searchable in the PDF.
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"),
                   QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

const QColor kGrey(110, 110, 110);
const QColor kLine(170, 170, 170);

} // namespace

PdfSheetLayout::PdfSheetLayout(const WinnerSheet& sheet, const QSize& page)
    : m_sheet(sheet), m_page(page), m_text(sheetFont(9, false)), m_bold(sheetFont(10.5, true)),
      m_title(sheetFont(16, true)), m_mono(sheetFont(7.5, false)) {
    // m_mono drops the shared family list for monospace faces, with the style hint as the last
    // fallback, so the head's hex digits line up.
    m_mono.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Consolas"),
                        QStringLiteral("Courier New")});
    m_mono.setStyleHint(QFont::Monospace);
}

int PdfSheetLayout::mm(double millimetres) const {
    return int(millimetres * kDpi / 25.4 + 0.5);
}

int PdfSheetLayout::run(QPainter* painter, int total, const std::function<void()>& newPage) {
    // The body leaves 20 mm at the top for the header and 14 mm at the bottom for the footer that
    // header() draws.
    const int bodyTop = mm(20);
    const int bodyBottom = m_page.height() - mm(14);
    const int headingHeight = mm(9);
    // Cards split the width evenly. The photo is square and 6 mm narrower than its card, and 18 mm
    // below it hold three 5 mm text lines. Example: an A4 paint rect 186 mm wide is about 2197 px,
    // so cards are about 549 px and photos about 478 px.
    const int cardWidth = m_page.width() / kColumns;
    const int side = cardWidth - mm(6);
    const int cardHeight = side + mm(18);

    int page = 1;
    int y = bodyTop;
    // Drawing the header is the only thing that depends on the painter, so the counting pass and
    // the painting pass move y identically.
    auto startPage = [&] {
        if (painter)
            header(painter, page, total);
        y = bodyTop;
    };
    // The page counter goes up in both passes so the counting pass returns the same total that the
    // painting pass prints.
    auto breakPage = [&] {
        ++page;
        if (painter && newPage)
            newPage();
        startPage();
    };
    startPage();
    // With no winners a notice line stands in for the list and still moves y, so the voided list
    // starts below it.
    if (m_sheet.winners.isEmpty()) {
        if (painter) {
            painter->setFont(m_bold);
            painter->setPen(Qt::black);
            painter->drawText(QRect(0, y, m_page.width(), headingHeight), Qt::AlignLeft,
                              QStringLiteral("尚无中奖记录"));
        }
        y += headingHeight + mm(4);
    }
    const QVector<SheetWinner>& all = m_sheet.winners;
    // Relies on winners arriving grouped by prize, as WinnerSheet::load builds them; [start, end)
    // is one prize's run. A prize split over two runs would get two headings.
    for (int start = 0; start < all.size();) {
        int end = start;
        while (end < all.size() && all[end].prize == all[start].prize)
            ++end;
        // Keeps a heading together with at least one row of cards; at the very top of a page a
        // break would not help, so none is made there.
        if (y + headingHeight + cardHeight > bodyBottom && y > bodyTop)
            breakPage();
        if (painter)
            prizeHeading(painter, y, all[start], end - start, false);
        y += headingHeight;
        // A card row that would cross the body's bottom moves to a new page, where the prize
        // heading is repeated and marked as continued.
        for (int row = start; row < end; row += kColumns) {
            if (y + cardHeight > bodyBottom) {
                breakPage();
                if (painter)
                    prizeHeading(painter, y, all[start], end - start, true);
                y += headingHeight;
            }
            for (int i = row; i < std::min(end, row + kColumns); ++i)
                if (painter)
                    card(painter, QRect((i - row) * cardWidth, y, cardWidth, cardHeight), all[i]);
            y += cardHeight;
        }
        y += mm(4);
        start = end;
    }
    // The voided winners: one line each, no photo.
    const int line = mm(6);
    const QVector<SheetVoided>& voided = m_sheet.voided;
    // The first voided line needs room for the heading as well, so the heading is never left alone
    // at the foot of a page. After a later break the heading is repeated and marked as continued.
    for (int i = 0; i < voided.size(); ++i) {
        const bool first = i == 0;
        if (y + (first ? headingHeight : 0) + line > bodyBottom) {
            breakPage();
            if (painter)
                voidedHeading(painter, y, !first);
            y += headingHeight;
        } else if (first) {
            if (painter)
                voidedHeading(painter, y, false);
            y += headingHeight;
        }
        if (painter)
            voidedLine(painter, QRect(mm(2), y, m_page.width() - mm(4), line), voided[i]);
        y += line;
    }
    // The last page the cursor reached; newPage was called once per break, so the writer holds
    // this many pages.
    return page;
}

void PdfSheetLayout::voidedHeading(QPainter* p, int top, bool continued) {
    // The 7 mm band sits 1 mm into the 9 mm heading slot that run reserves.
    const QRect band(0, top + mm(1), m_page.width(), mm(7));
    p->fillRect(band, QColor(245, 232, 232));
    p->setPen(Qt::black);
    p->setFont(m_bold);
    // The count is the whole voided list, not only the lines on this page.
    QString text =
        WinnerSheet::voidedCaption() + QStringLiteral("　共 %1 人").arg(m_sheet.voided.size());
    if (continued)
        text += QStringLiteral("（续）");
    p->drawText(band.adjusted(mm(2), 0, -mm(2), 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Prize, photo number when positive, name, drawn time when known and voided time on one line, cut
// with an ellipsis to the box width. The width is measured with the painter's device so it matches
// the PDF's resolution.
void PdfSheetLayout::voidedLine(QPainter* p, const QRect& box, const SheetVoided& v) {
    QString text = v.prize;
    if (v.tpid > 0)
        text += QStringLiteral("　照片编号 %1").arg(v.tpid);
    text += QStringLiteral("　") + v.name;
    if (v.drawnAt.isValid())
        text += QStringLiteral("　中奖时间 ") + WinnerSheet::timeText(v.drawnAt);
    text += QStringLiteral("　作废时间 ") + WinnerSheet::timeText(v.voidedAt);
    p->setPen(Qt::black);
    p->setFont(m_text);
    p->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(m_text, p->device()).elidedText(text, Qt::ElideRight, box.width()));
    p->setPen(QPen(kLine, mm(0.2)));
    p->drawLine(box.bottomLeft(), box.bottomRight());
}

// The top 17 mm hold the title, the export time and a rule, all above the 20 mm body top. The
// bottom 11 mm hold the head line and a last line with the log note on the left, red when the
// check failed, and the page of total on the right.
void PdfSheetLayout::header(QPainter* p, int page, int total) {
    const int w = m_page.width();
    const int h = m_page.height();
    p->setPen(Qt::black);
    p->setFont(m_title);
    // The sheet's own title is put before the fixed caption when one is set.
    const QString title = m_sheet.title.isEmpty() ? QStringLiteral("中奖名单")
                                                  : m_sheet.title + QStringLiteral("  中奖名单");
    p->drawText(QRect(0, 0, w, mm(10)), Qt::AlignLeft | Qt::AlignVCenter, title);
    p->setFont(m_text);
    p->setPen(kGrey);
    p->drawText(QRect(0, mm(10), w, mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("导出时间 ") + WinnerSheet::timeText(m_sheet.made));
    p->setPen(QPen(kLine, mm(0.3)));
    p->drawLine(0, mm(17), w, mm(17));

    p->drawLine(0, h - mm(11), w, h - mm(11));
    p->setPen(Qt::black);
    p->setFont(m_mono);
    p->drawText(QRect(0, h - mm(10), w, mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                WinnerSheet::headCaption() + QLatin1Char(' ') + m_sheet.log.head);
    p->setFont(m_text);
    p->setPen(m_sheet.log.ok ? kGrey : Qt::red);
    p->drawText(QRect(0, h - mm(5), w, mm(5)), Qt::AlignLeft | Qt::AlignVCenter, m_sheet.logNote());
    p->setPen(kGrey);
    p->drawText(QRect(0, h - mm(5), w, mm(5)), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("第 %1 / %2 页").arg(page).arg(total));
}

void PdfSheetLayout::prizeHeading(QPainter* p, int top, const SheetWinner& first, int count,
                                  bool continued) {
    const QRect band(0, top + mm(1), m_page.width(), mm(7));
    p->fillRect(band, QColor(232, 238, 247));
    p->setPen(Qt::black);
    p->setFont(m_bold);
    QString text = first.prize;
    if (!first.goods.isEmpty())
        text += QStringLiteral("　奖品：") + first.goods;
    text += QStringLiteral("　共 %1 人").arg(count);
    if (continued)
        text += QStringLiteral("（续）");
    p->drawText(band.adjusted(mm(2), 0, -mm(2), 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// The photo square is inset 3 mm from the card's left and 2 mm from its top. Below it come the
// place with the photo number, the bold name cut to the photo's width, and the grey drawn time,
// which is blank when unknown.
void PdfSheetLayout::card(QPainter* p, const QRect& box, const SheetWinner& w) {
    const int side = box.width() - mm(6);
    const QRect photoBox(box.left() + mm(3), box.top() + mm(2), side, side);
    photo(p, photoBox, w.photo);
    const int line = mm(5);
    QRect text(photoBox.left(), photoBox.bottom() + mm(1), side, line);
    p->setPen(Qt::black);
    p->setFont(m_text);
    QString number = QStringLiteral("第 %1 位").arg(w.place);
    if (w.tpid > 0)
        number += QStringLiteral("　照片编号 %1").arg(w.tpid);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, number);
    text.translate(0, line);
    p->setFont(m_bold);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(m_bold, p->device()).elidedText(w.name, Qt::ElideRight, side));
    text.translate(0, line);
    p->setFont(m_text);
    p->setPen(kGrey);
    p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, WinnerSheet::timeText(w.at));
}

// Large images are decoded already scaled down to the box, with orientation applied, so full-size
// photos are not embedded. Example: a 4000x3000 photo in a 478 px box is read as about 478x358 and
// then centred.
void PdfSheetLayout::photo(QPainter* p, const QRect& box, const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image;
    // A missing path, an empty one or a directory is never read, so the grey placeholder with its
    // notice is drawn.
    if (QFileInfo(file).isFile()) {
        const QSize full = reader.size();
        if (full.isValid() && (full.width() > box.width() || full.height() > box.height()))
            reader.setScaledSize(full.scaled(box.size(), Qt::KeepAspectRatio));
        image = reader.read();
    }
    p->fillRect(box, QColor(245, 245, 245));
    if (image.isNull()) {
        p->setPen(kGrey);
        p->setFont(m_text);
        p->drawText(box, Qt::AlignCenter, QStringLiteral("无照片"));
    } else {
        QRect target(QPoint(), image.size().scaled(box.size(), Qt::KeepAspectRatio));
        target.moveCenter(box.center());
        p->drawImage(target, image);
    }
    p->setPen(QPen(kLine, mm(0.2)));
    p->drawRect(box);
}
