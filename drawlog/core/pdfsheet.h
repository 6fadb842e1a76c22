#pragma once

#include <QString>

struct WinnerSheet;

// The printable winners sheet (A4, Qt's PDF writer): per prize in drawing
// order a heading and the winners in the order drawn, each with photo,
// photo number, name and time; on every page the title, the page number and
// the draw log's head.
namespace PdfSheet {

// Writes `file` (a complete file or none) and gives the number of pages;
// 0 with the reason on failure. Needs a QGuiApplication.
int write(const WinnerSheet& sheet, const QString& file, QString* error);

} // namespace PdfSheet
