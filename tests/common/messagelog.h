#pragma once

#include "widgets/messagehooks.h"

#include <QString>
#include <QStringList>

// What a window showed through its message hooks: information, errors and
// questions, each question answered with `answer` (or 取消 where offered,
// when `cancel` is set). Modal dialogs stay with
// the test, which knows how to answer them.
struct MessageLog {
    QStringList messages, errors, questions;
    bool answer = false;
    bool cancel = false; // a 是/否/取消 question is answered 取消

    // Routes the hooks' information, errors and questions here; the careful
    // questions are answered like the others.
    void listenTo(MessageHooks& hooks) {
        hooks.showMessage = [this](const QString& m) { messages << m; };
        hooks.showError = [this](const QString& m) { errors << m; };
        hooks.askQuestion = [this](const QString& q) {
            questions << q;
            return answer;
        };
        hooks.askDestructive = hooks.askQuestion;
        hooks.askYesNoCancel = [this](const QString& q) {
            questions << q;
            using Choice = MessageHooks::Choice;
            return cancel ? Choice::Cancel : answer ? Choice::Yes : Choice::No;
        };
    }
};
