#pragma once

#include <QString>

class DbSession;

// Exporting the winners to a file whose suffix names the format: .csv, .xlsx
// or .pdf (any case). The draw screen's winners list, the settings program
// and the drawlog tool all come here.
namespace WinnersExport {

enum class Format { Unknown, Csv, Xlsx, Pdf };
Format formatOf(const QString& file);
// The filters of a save dialog, one per format, xlsx first.
QString dialogFilters();
// The suffix of the dialog filter chosen, for a name typed without one.
QString suffixOfFilter(const QString& filter);

// Reads the winners and the log and writes `file`. False with the reason
// (read failures included) on failure; the PDF needs a QGuiApplication.
bool write(DbSession& db, const QString& file, QString* error);

} // namespace WinnersExport
