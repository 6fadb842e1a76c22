/*
 * Splits a count of 25-per-second frames into hours, minutes, seconds and frames; 91526 gives
 * 01:01:01.01.
 */
#include "player/timetext.h"

QString FramesToTimeText(quint32 n) {
    const auto two = [](quint32 v) {
        return QString::number(v).rightJustified(2, QLatin1Char('0'));
    };
    const quint32 ff = n % 25;
    const quint32 ss = (n / 25) % 60;
    const quint32 mm = (n / 1500) % 60;
    const quint32 hh = n / 90000;
    return two(hh) + QLatin1Char(':') + two(mm) + QLatin1Char(':') + two(ss) + QLatin1Char('.') +
           two(ff);
}
