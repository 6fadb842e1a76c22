#pragma once

#include <QString>

struct WinnerSheet;

// The winners as CSV for spreadsheets: UTF-8 with a byte order mark (so
// Excel reads Chinese right), CRLF line ends, a caption row, one row per
// winner, then an empty row and the draw log's head.
namespace CsvSheet {

// The file's bytes.
QByteArray render(const WinnerSheet& sheet);
// One field as written: quoted when it holds a comma, a quote or a line end;
// a text a spreadsheet would take for a formula (=, +, -, @ first) is
// prefixed with an apostrophe.
QString field(const QString& text);
// Writes render() to `file`; false with the reason on failure.
bool write(const WinnerSheet& sheet, const QString& file, QString* error);

} // namespace CsvSheet
