#pragma once

#include <QString>
#include <functional>

class QDialog;

// Every message box, question and modal dialog of a window goes through these, so tests
// can answer them without a modal box. MessageBoxes() in messageboxes.h gives the real boxes.
struct MessageHooks {
    enum class Choice { Yes, No, Cancel };

    std::function<void(const QString&)> showMessage; // information
    std::function<void(const QString&)> showError;   // the standard error box
    std::function<bool(const QString&)> askQuestion; // "询问", Yes/No
    std::function<void(QDialog&)> showModal;         // runs a dialog modally
    // A question whose Yes destroys data: No is the default, and Space or a
    // held Enter cannot answer Yes. Falls back to askQuestion when unset.
    std::function<bool(const QString&)> askDestructive;
    // 是 / 否 / 取消, with 取消 the default and Space answering nothing. Falls
    // back to askQuestion (Yes or No) when unset.
    std::function<Choice(const QString&)> askYesNoCancel;
    // The last question before results go: 是 or 取消, 取消 the default, 是
    // only by a click or its own key. Falls back to askDestructive.
    std::function<bool(const QString&)> askFinal;

    void info(const QString& m) const { showMessage(m); }
    void error(const QString& m) const { showError(m); }
    bool ask(const QString& q) const { return askQuestion(q); }
    bool confirm(const QString& q) const {
        return askDestructive ? askDestructive(q) : askQuestion(q);
    }
    bool confirmFinal(const QString& q) const { return askFinal ? askFinal(q) : confirm(q); }
    Choice choose(const QString& q) const {
        if (askYesNoCancel)
            return askYesNoCancel(q);
        return askQuestion(q) ? Choice::Yes : Choice::No;
    }
};
