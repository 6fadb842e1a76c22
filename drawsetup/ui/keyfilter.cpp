/*
 * Limits a QLineEdit to number entry. An event filter judges typed keys through NumberKeys, and a
 * validator judges pasted or dropped text. install makes the filter a child of the edit, so it is
 * deleted with the field, and returns it to the caller.
 */
#include "drawsetup/ui/keyfilter.h"

#include "drawsetup/look/numberkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QRegularExpressionValidator>

NumberKeyFilter::NumberKeyFilter(QLineEdit* edit, const Options& options)
    : QObject(edit), m_options(options) {
}

NumberKeyFilter* NumberKeyFilter::install(QLineEdit* edit, const Options& options) {
    auto* filter = new NumberKeyFilter(edit, options);
    edit->installEventFilter(filter);
    // Pasted or dropped text joins only when the field stays a number text;
    // a text set by the program is taken as it is.
    const QRegularExpression allowed(options.minus ? QStringLiteral("[0-9-]*")
                                                   : QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
    return filter;
}

bool NumberKeyFilter::isEditingKey(const QKeyEvent* key) {
    for (QKeySequence::StandardKey k :
         {QKeySequence::SelectAll, QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
          QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Delete,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}) {
        if (key->matches(k))
            return true;
    }
    // A plain Delete key passes even when it matches none of the standard sequences above.
    return key->key() == Qt::Key_Delete;
}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Every event other than a key press goes on to the base implementation untouched.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEditingKey(key))
        return false; // select all, paste (checked by the validator), delete, undo...
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The minus option selects the Position rules from NumberKeys; without it the Count rules
    // apply.
    const auto field = m_options.minus ? NumberKeys::Field::Position : NumberKeys::Field::Count;
    // Enter is never passed through as typed text. When enterMovesTo is set it moves focus, and
    // with beep set it still beeps.
    if (!enter && NumberKeys::accepts(key->key(), key->text(), field))
        return false;
    if (enter && m_options.enterMovesTo)
        m_options.enterMovesTo->setFocus(Qt::TabFocusReason);
    if (m_options.beep)
        QApplication::beep();
    // Returning true swallows the key, so the edit never sees it.
    return true;
}
