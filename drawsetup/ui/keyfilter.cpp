#include "keyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

NumberKeyFilter::NumberKeyFilter(QLineEdit* edit, const Options& options)
    : QObject(edit), m_options(options) {
}

NumberKeyFilter* NumberKeyFilter::install(QLineEdit* edit, const Options& options) {
    auto* filter = new NumberKeyFilter(edit, options);
    edit->installEventFilter(filter);
    return filter;
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QString text = key->text();
    if (!enter && text.isEmpty())
        return false; // navigation keys type nothing
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (m_options.minus && c == QLatin1Char('-')))
            return false;
    }
    if (enter && m_options.enterMovesTo)
        m_options.enterMovesTo->setFocus(Qt::TabFocusReason);
    if (m_options.beep)
        QApplication::beep();
    return true;
}
