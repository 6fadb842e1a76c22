#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class QRect;
struct SheetVoided;
struct SheetWinner;
struct WinnerSheet;

// Lays the winners sheet out on pages of a given size (device pixels at
// kDpi): four winner cards a row, a heading per prize, a prize that goes on
// over a page break repeats its heading; then the voided winners, a line each. The same run counts
// the pages (without a painter) and paints them.
class PdfSheetLayout {
public:
    static constexpr int kDpi = 300;
    static constexpr int kColumns = 4;

    PdfSheetLayout(const WinnerSheet& sheet, const QSize& page);

    // Lays out every page; paints them when `painter` is given, calling
    // `newPage` between pages. Returns the number of pages. `total` is the
    // page count printed in the footers.
    int run(QPainter* painter, int total, const std::function<void()>& newPage = {});

private:
    int mm(double millimetres) const;
    void header(QPainter* p, int page, int total);
    void prizeHeading(QPainter* p, int top, const SheetWinner& first, int count, bool continued);
    void card(QPainter* p, const QRect& box, const SheetWinner& w);
    void photo(QPainter* p, const QRect& box, const QString& file);
    void voidedHeading(QPainter* p, int top, bool continued);
    void voidedLine(QPainter* p, const QRect& box, const SheetVoided& v);

    const WinnerSheet& m_sheet;
    QSize m_page;
    QFont m_text;
    QFont m_bold;
    QFont m_title;
    QFont m_mono;
};
