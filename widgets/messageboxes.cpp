/*
 * Shows the programs' message boxes and builds the MessageHooks that route to them. Plain boxes
 * use QMessageBox's static helpers. The careful questions are assembled by askCarefully: 是 never
 * takes focus or the default, the last other button is the default, Esc and focus, and a
 * SpaceSwallower installed on the box and its buttons drops Space. MessageBoxes copies `parent`
 * and `caption` into lambdas, so the hooks call these same functions whenever they are used later.
 */
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

// An empty caption falls back to the application's name.
QString boxTitle(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

// Swallows Space on a box and its buttons: on stage the operator's Space is
// meant for the draw, never for a question that destroys data.
class SpaceSwallower : public QObject {
public:
    using QObject::QObject;

protected:
    // ShortcutOverride is dropped as well, so no Space shortcut can fire. Returning true stops the
    // event before the box or button sees it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::ShortcutOverride) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The filter is a child of the box and is deleted with it. Only buttons present at this call get
// the filter, so it must run after all buttons are added.
void guardAgainstSpace(QMessageBox& box) {
    auto* filter = new SpaceSwallower(&box);
    box.installEventFilter(filter);
    for (QAbstractButton* b : box.buttons())
        b->installEventFilter(filter);
}

// The 是 of a question that destroys data: a click or its own key (Y) answers
// it, never the keys that move between buttons or take the default (arrows,
// Tab, Return, a presenter's forward button).
QPushButton* addCarefulYes(QMessageBox& box) {
    // The &Y gives 是 the Y mnemonic.
    QPushButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    // With no focus, Tab and the arrow keys never reach 是; with auto-default off, Return does not
    // press it.
    yes->setFocusPolicy(Qt::NoFocus);
    yes->setAutoDefault(false);
    return yes;
}

} // namespace

void ShowFaultBox(QWidget* parent) {
    QMessageBox::information(parent, QStringLiteral("提示信息"),
                             QStringLiteral("您执行了非法操作,程序出现异常错误!"));
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QApplication::applicationName(), message);
}

void ShowInfo(QWidget* parent, const QString& message) {
    QMessageBox::information(parent, QApplication::applicationName(), message);
}

bool AskQuestion(QWidget* parent, const QString& question) {
    // Any answer other than Yes, including closing the box, gives false.
    return QMessageBox::question(parent, QStringLiteral("询问"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {

// A question whose 是 destroys data, with the other answers given: the last
// of them is the default and Esc, and has the focus.
QAbstractButton* askCarefully(QWidget* parent, QMessageBox::Icon icon, const QString& question,
                              const QList<QPair<QString, QMessageBox::ButtonRole>>& others,
                              QPushButton** yesButton, QList<QPushButton*>* otherButtons) {
    // NoButton means the box holds only the buttons added below.
    auto* box =
        new QMessageBox(icon, QStringLiteral("询问"), question, QMessageBox::NoButton, parent);
    *yesButton = addCarefulYes(*box);
    for (const auto& [text, role] : others)
        *otherButtons << box->addButton(text, role);
    // `others` must not be empty; every caller passes one or two buttons.
    QPushButton* fallback = otherButtons->last();
    box->setDefaultButton(fallback);
    box->setEscapeButton(fallback);
    guardAgainstSpace(*box);
    fallback->setFocus();
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // The box is deleted only once control returns to the event loop, so `clicked` stays valid
    // while the caller compares it.
    box->deleteLater();
    return clicked;
}

} // namespace

bool AskDestructive(QWidget* parent, const QString& question) {
    QPushButton* yes = nullptr;
    QList<QPushButton*> others;
    // Only 是 gives true; 否 or Esc, which presses 否, gives false.
    return askCarefully(parent, QMessageBox::Question, question,
                        {{QStringLiteral("否"), QMessageBox::NoRole}}, &yes, &others) == yes;
}

MessageHooks::Choice AskYesNoCancel(QWidget* parent, const QString& question) {
    QPushButton* yes = nullptr;
    QList<QPushButton*> others;
    // 否 comes first and 取消 last, so 取消 becomes the default, the Esc button and the focus.
    QAbstractButton* clicked = askCarefully(parent, QMessageBox::Question, question,
                                            {{QStringLiteral("否"), QMessageBox::NoRole},
                                             {QStringLiteral("取消"), QMessageBox::RejectRole}},
                                            &yes, &others);
    if (clicked == yes)
        return MessageHooks::Choice::Yes;
    // others.first() is 否; anything else, 取消 included, counts as Cancel.
    if (clicked == others.first())
        return MessageHooks::Choice::No;
    return MessageHooks::Choice::Cancel;
}

bool AskFinal(QWidget* parent, const QString& question) {
    QPushButton* yes = nullptr;
    QList<QPushButton*> others;
    // A warning box with 是 and 取消 only; 取消 is the default and Esc.
    return askCarefully(parent, QMessageBox::Warning, question,
                        {{QStringLiteral("取消"), QMessageBox::RejectRole}}, &yes, &others) == yes;
}

// The hooks keep the raw `parent` pointer, so they must not be used after that widget is
// destroyed.
MessageHooks MessageBoxes(QWidget* parent, const QString& caption) {
    MessageHooks h;
    h.showMessage = [parent, caption](const QString& m) {
        QMessageBox::information(parent, boxTitle(caption), m);
    };
    h.showError = [parent, caption](const QString& m) {
        QMessageBox::critical(parent, boxTitle(caption), m);
    };
    h.askQuestion = [parent](const QString& q) { return AskQuestion(parent, q); };
    h.askDestructive = [parent](const QString& q) { return AskDestructive(parent, q); };
    h.askYesNoCancel = [parent](const QString& q) { return AskYesNoCancel(parent, q); };
    h.askFinal = [parent](const QString& q) { return AskFinal(parent, q); };
    // The dialog's result is ignored; callers read the dialog's state themselves.
    h.showModal = [](QDialog& d) { d.exec(); };
    return h;
}
