#include "drawlog/core/csvsheet.h"

#include "drawlog/core/winnersheet.h"

#include <QSaveFile>

namespace CsvSheet {

namespace {

QString line(const QStringList& cells) {
    QStringList out;
    out.reserve(cells.size());
    for (const QString& c : cells)
        out << field(c);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString field(const QString& text) {
    QString t = text;
    static const QString kFormulaStart = QStringLiteral("=+-@\t\r");
    if (!t.isEmpty() && kFormulaStart.contains(t.front()))
        t.prepend(QLatin1Char('\''));
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) ||
        t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
        t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
            QLatin1Char('"');
    return t;
}

QByteArray render(const WinnerSheet& sheet) {
    QString text = line(WinnerSheet::columns());
    for (const SheetWinner& w : sheet.winners)
        text += line(WinnerSheet::cells(w));
    if (!sheet.voided.isEmpty()) {
        text += QStringLiteral("\r\n") + line({WinnerSheet::voidedCaption()});
        text += line(WinnerSheet::voidedColumns());
        for (const SheetVoided& v : sheet.voided)
            text += line(WinnerSheet::voidedCells(v));
    }
    text += QStringLiteral("\r\n");
    text += line({WinnerSheet::headCaption(), sheet.log.head, sheet.logNote()});
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool write(const WinnerSheet& sheet, const QString& file, QString* error) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(render(sheet)) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace CsvSheet
