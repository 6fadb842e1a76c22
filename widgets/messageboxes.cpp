#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {

QString boxTitle(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationName() : caption;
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
    return QMessageBox::question(parent, QStringLiteral("询问"), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

MessageHooks MessageBoxes(QWidget* parent, const QString& caption) {
    MessageHooks h;
    h.showMessage = [parent, caption](const QString& m) {
        QMessageBox::information(parent, boxTitle(caption), m);
    };
    h.showError = [parent, caption](const QString& m) {
        QMessageBox::critical(parent, boxTitle(caption), m);
    };
    h.askQuestion = [parent](const QString& q) { return AskQuestion(parent, q); };
    h.showModal = [](QDialog& d) { d.exec(); };
    return h;
}
