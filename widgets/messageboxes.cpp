#include "widgets/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

QString boxTitle(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

// Swallows Space on the buttons it watches.
class NoSpaceAnswer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::ShortcutOverride) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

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
    return QMessageBox::question(parent, QStringLiteral("询问"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool AskCarefully(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("询问"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    auto* filter = new NoSpaceAnswer(&box);
    for (QAbstractButton* b : box.buttons())
        b->installEventFilter(filter);
    return box.exec() == QMessageBox::Yes;
}

MessageHooks MessageBoxes(QWidget* parent, const QString& caption) {
    MessageHooks h;
    h.showMessage = [parent, caption](const QString& m) {
        QMessageBox::information(parent, boxTitle(caption), m);
    };
    h.showError = [parent, caption](const QString& m) {
        QMessageBox::critical(parent, boxTitle(caption), m);
    };
    h.askQuestion = [parent](const QString& q) {
        return MessageHooks::askingCarefully() ? AskCarefully(parent, q) : AskQuestion(parent, q);
    };
    h.showModal = [](QDialog& d) { d.exec(); };
    return h;
}
