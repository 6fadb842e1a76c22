#pragma once

#include <QString>
#include <functional>

class QDialog;

// Every message box, question and modal dialog of a window goes through these, so tests
// can answer them without a modal box. MessageBoxes() in messageboxes.h gives the real boxes.
struct MessageHooks {
    std::function<void(const QString&)> showMessage; // information
    std::function<void(const QString&)> showError;   // the standard error box
    std::function<bool(const QString&)> askQuestion; // "询问", Yes/No
    std::function<void(QDialog&)> showModal;         // runs a dialog modally

    void info(const QString& m) const { showMessage(m); }
    void error(const QString& m) const { showError(m); }
    bool ask(const QString& q) const { return askQuestion(q); }
};
