/*
 * Writes the winners sheet as an A4 PDF into a temporary ".part" file and renames it over the
 * target only after painting has ended, so a failed write leaves no half-written file under the
 * target's name. The layout runs twice: first without a painter to count the pages, then with the
 * painter, so every footer can show the page number out of the total.
 */
#include "drawlog/core/pdfsheet.h"

#include "drawlog/core/pdfsheetlayout.h"
#include "drawlog/core/winnersheet.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace PdfSheet {

int write(const WinnerSheet& sheet, const QString& file, QString* error) {
    const QString part = file + QStringLiteral(".part");
    // Clears a leftover from an earlier failed run before the writer opens the file.
    QFile::remove(part);
    int pages = 0;
    {
        QPdfWriter pdf(part);
        pdf.setResolution(PdfSheetLayout::kDpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        pdf.setTitle(QStringLiteral("中奖名单"));
        pdf.setCreator(QStringLiteral("Vanteo"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(part);
            QFile::remove(part);
            return 0;
        }
        PdfSheetLayout layout(sheet, pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
        const int total = layout.run(nullptr, 0);
        pages = layout.run(&painter, total, [&pdf] { pdf.newPage(); });
        painter.end();
    }
    // The old target has to go first because the rename does not replace an existing file.
    QFile::remove(file);
    if (!QFile::rename(part, file)) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(file);
        QFile::remove(part);
        return 0;
    }
    return pages;
}

} // namespace PdfSheet
