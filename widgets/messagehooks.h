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
    // "询问", Yes/No before a step that destroys something. It goes through
    // askQuestion, so whatever answers questions answers it; the real box
    // (MessageBoxes) then makes No the default and lets Space answer nothing.
    bool askNoDefault(const QString& q) const {
        const CarefulQuestion scope;
        return askQuestion(q);
    }
    // Whether the question being asked came through askNoDefault.
    static bool askingCarefully() { return carefulDepth() > 0; }

private:
    static int& carefulDepth() {
        static thread_local int depth = 0;
        return depth;
    }
    struct CarefulQuestion {
        CarefulQuestion() { ++carefulDepth(); }
        ~CarefulQuestion() { --carefulDepth(); }
        CarefulQuestion(const CarefulQuestion&) = delete;
        CarefulQuestion& operator=(const CarefulQuestion&) = delete;
    };
};
