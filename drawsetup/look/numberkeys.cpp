#include "drawsetup/look/numberkeys.h"

#include <QtCore/qnamespace.h>

namespace NumberKeys {

bool accepts(int key, const QString& text, Field field) {
    if (key == Qt::Key_Backspace || text == QLatin1String("\b"))
        return true;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true; // moves the focus on
    if (text.isEmpty())
        return true; // moves the cursor or deletes; types nothing
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return true;
    return field == Field::Position && c == QLatin1Char('-');
}

} // namespace NumberKeys
