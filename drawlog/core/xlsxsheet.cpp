/*
 * Writes a WinnerSheet as an Excel workbook through libxlsxwriter: a shaded caption row, one
 * bordered row per winner, then the voided winners' section when there is one, and last the draw
 * log's head with its note. All captions and cells come from WinnerSheet's helpers, so this file
 * only picks formats, widths, positions and which cells are numbers. The workbook is built under a
 * ".part" name and moved onto the target only after it closed without error.
 */
#include "drawlog/core/xlsxsheet.h"

#include "drawlog/core/winnersheet.h"

#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace XlsxSheet {

namespace {

// Column widths in characters: prize, place, number, name, goods, time.
constexpr double kWidths[] = {18, 6, 10, 14, 24, 20};

// Stores the reason only when the caller gave somewhere to put it.
bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// libxlsxwriter takes char strings, so each value goes in as UTF-8; a null format leaves the cell
// unstyled.
void text(lxw_worksheet* ws, int row, int col, const QString& value, lxw_format* format) {
    worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), value.toUtf8().constData(), format);
}

} // namespace

bool write(const WinnerSheet& sheet, const QString& file, QString* error) {
    // Written beside the target first, so a failure leaves no broken workbook.
    const QString part = file + QStringLiteral(".part");
    // Clears a part file left by an earlier failed run.
    QFile::remove(part);
    // libxlsxwriter takes UTF-8 file names on every platform.
    lxw_workbook* wb = workbook_new(part.toUtf8().constData());
    if (!wb)
        return fail(error, QStringLiteral("cannot create %1").arg(part));
    lxw_worksheet* ws = workbook_add_worksheet(wb, kSheetName.toUtf8().constData());
    lxw_format* caption = workbook_add_format(wb);
    format_set_bold(caption);
    format_set_bg_color(caption, 0xDDEBF7);
    format_set_border(caption, LXW_BORDER_THIN);
    lxw_format* cell = workbook_add_format(wb);
    format_set_border(cell, LXW_BORDER_THIN);

    const QStringList columns = WinnerSheet::columns();
    for (int c = 0; c < columns.size(); ++c) {
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), kWidths[c], nullptr);
        text(ws, 0, c, columns[c], caption);
    }
    int row = 1;
    for (const SheetWinner& w : sheet.winners) {
        const QStringList cells = WinnerSheet::cells(w);
        for (int c = 0; c < cells.size(); ++c) {
            // Place is always a number; the photo number is one only when known, so tpid 0 keeps
            // the text cells() gives it.
            if ((c == 1 || (c == 2 && w.tpid > 0)))
                worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(c), cells[c].toDouble(), cell);
            else
                text(ws, row, c, cells[c], cell);
        }
        ++row;
    }
    worksheet_freeze_panes(ws, 1, 0);
    if (!sheet.voided.isEmpty()) {
        // Example: three winners leave row at 4, so row 4 stays empty, the voided caption goes in
        // row 5, its columns in row 6 and the first voided winner in row 7.
        row += 1;
        text(ws, row++, 0, WinnerSheet::voidedCaption(), caption);
        const QStringList voidedColumns = WinnerSheet::voidedColumns();
        for (int c = 0; c < voidedColumns.size(); ++c)
            text(ws, row, c, voidedColumns[c], caption);
        ++row;
        for (const SheetVoided& v : sheet.voided) {
            const QStringList cells = WinnerSheet::voidedCells(v);
            for (int c = 0; c < cells.size(); ++c) {
                if (c == 1 && v.tpid > 0)
                    worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(c), double(v.tpid), cell);
                else
                    text(ws, row, c, cells[c], cell);
            }
            ++row;
        }
    }
    ++row;
    text(ws, row, 0, WinnerSheet::headCaption(), caption);
    text(ws, row, 1, sheet.log.head, nullptr);
    text(ws, row, 2, sheet.logNote(), nullptr);

    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(part);
        return fail(error, QString::fromUtf8(lxw_strerror(rc)));
    }
    // QFile::rename refuses an existing target, so the old file goes first.
    QFile::remove(file);
    if (!QFile::rename(part, file)) {
        QFile::remove(part);
        return fail(error, QStringLiteral("cannot write %1").arg(file));
    }
    return true;
}

} // namespace XlsxSheet
