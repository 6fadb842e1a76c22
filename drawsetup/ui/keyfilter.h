#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Lets only digits (and, where asked, the minus sign) and Backspace be typed
// into a number field; every other typed character is discarded, with a beep
// where asked. Keys that type nothing (arrows, Home, Delete) pass, and so do
// the editing keys (select all, copy, cut, paste, undo, redo, delete): text
// pasted or dropped in is taken only when the field still holds digits (and
// minus signs where allowed) alone.
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool beep = true;
        bool minus = false;
        QWidget* enterMovesTo = nullptr; // Enter moves the focus there first
    };

    static NumberKeyFilter* install(QLineEdit* edit, const Options& options);
    // Whether the key is one of the editing keys that always pass.
    static bool isEditingKey(const QKeyEvent* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberKeyFilter(QLineEdit* edit, const Options& options);
    Options m_options;
};
