#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The date and time forms the settings program uses for everything it shows,
// stores as text or parses, whatever the user's regional settings are.
namespace ProgramFormats {

inline const QString kShortDate = QStringLiteral("yyyy-MM-dd");
inline const QString kLongTime = QStringLiteral("H:mm:ss");

QString dateText(const QDate& date);
QString timeText(const QTime& time);
// An invalid date when the text is not a date of the form above.
QDate parseDate(const QString& text);
QTime parseTime(const QString& text);

} // namespace ProgramFormats
