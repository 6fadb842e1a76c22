#include "drawsetup/look/dialogfilters.h"

namespace DialogFilters {

QStringList toNameFilters(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        QString tail = description;
        tail.remove(QLatin1Char(' '));
        QString want = shown;
        want.remove(QLatin1Char(' '));
        if (tail.endsWith(want))
            filters << description;
        else
            filters << description + QLatin1Char(' ') + shown;
    }
    return filters;
}

} // namespace DialogFilters
