#include "drawsetup/ui/keyfilter.h"

#include "drawsetup/look/numberkeys.h"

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
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const auto field = m_options.minus ? NumberKeys::Field::Position : NumberKeys::Field::Count;
    if (!enter && NumberKeys::accepts(key->key(), key->text(), field))
        return false;
    if (enter && m_options.enterMovesTo)
        m_options.enterMovesTo->setFocus(Qt::TabFocusReason);
    if (m_options.beep)
        QApplication::beep();
    return true;
}
