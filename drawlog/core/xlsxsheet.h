#pragma once

#include <QString>

struct WinnerSheet;

// The winners as an Excel workbook (libxlsxwriter): one sheet "中奖名单" with
// a caption row, one row per winner (photo numbers as numbers, everything
// else as text) and, after an empty row, the draw log's head with the
// number of entries (the same rows as the CSV).
namespace XlsxSheet {

inline const QString kSheetName = QStringLiteral("中奖名单");

// Writes `file` (a complete file or none); false with the reason on failure.
bool write(const WinnerSheet& sheet, const QString& file, QString* error);

} // namespace XlsxSheet
