#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// Lets only digits (and, where asked, the minus sign) and Backspace be typed
// into a number field; every other typed character is discarded, with a beep
// where asked. Keys that type nothing (arrows, Home, Delete) pass.
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool beep = true;
        bool minus = false;
        QWidget* enterMovesTo = nullptr; // Enter moves the focus there first
    };

    static NumberKeyFilter* install(QLineEdit* edit, const Options& options);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberKeyFilter(QLineEdit* edit, const Options& options);
    Options m_options;
};
