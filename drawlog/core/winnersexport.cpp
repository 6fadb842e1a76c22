/*
 * Chooses an export format from the file's suffix, loads the winners sheet and passes it to the
 * CSV, XLSX or PDF writer. Also gives the save dialog's filter string and maps a chosen filter
 * back to a suffix. Every failure, including a database error thrown while loading, comes back as
 * false with a message.
 */
#include "drawlog/core/winnersexport.h"

#include "datastore/dberror.h"
#include "drawlog/core/csvsheet.h"
#include "drawlog/core/pdfsheet.h"
#include "drawlog/core/winnersheet.h"
#include "drawlog/core/xlsxsheet.h"

#include <QFileInfo>

namespace WinnersExport {

Format formatOf(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::Unknown;
}

QString dialogFilters() {
    return QStringLiteral("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv);;PDF 中奖名单 (*.pdf)");
}

// Takes the first suffix whose "*.suffix" pattern appears in the filter. An unmatched filter falls
// back to xlsx, the dialog's first choice.
QString suffixOfFilter(const QString& filter) {
    for (const char* s : {"xlsx", "csv", "pdf"})
        if (filter.contains(QStringLiteral("*.") + QLatin1String(s)))
            return QLatin1String(s);
    return QStringLiteral("xlsx");
}

bool write(DbSession& db, const QString& file, QString* error) {
    const Format format = formatOf(file);
    if (format == Format::Unknown) {
        if (error)
            *error = QStringLiteral("unknown file type: %1 (csv, xlsx or pdf)").arg(file);
        return false;
    }
    WinnerSheet sheet;
    try {
        sheet = WinnerSheet::load(db);
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    switch (format) {
    case Format::Csv:
        return CsvSheet::write(sheet, file, error);
    case Format::Xlsx:
        return XlsxSheet::write(sheet, file, error);
    case Format::Pdf:
        // The PDF writer gives a page count and 0 on failure. A successful write has at least one
        // page, since even an empty sheet paints its first page.
        return PdfSheet::write(sheet, file, error) > 0;
    case Format::Unknown:
        break;
    }
    return false;
}

} // namespace WinnersExport
