#include "drawsetup/core/programformats.h"

namespace ProgramFormats {

QString dateText(const QDate& date) {
    return date.toString(kShortDate);
}

QString timeText(const QTime& time) {
    return time.toString(kLongTime);
}

QDate parseDate(const QString& text) {
    return QDate::fromString(text.trimmed(), kShortDate);
}

QTime parseTime(const QString& text) {
    return QTime::fromString(text.trimmed(), kLongTime);
}

} // namespace ProgramFormats
