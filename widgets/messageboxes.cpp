#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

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

MessageHooks MessageBoxes(QWidget* parent) {
    MessageHooks h;
    h.showMessage = [parent](const QString& m) { ShowInfo(parent, m); };
    h.showError = [parent](const QString& m) { ShowErrorBox(parent, m); };
    h.askQuestion = [parent](const QString& q) { return AskQuestion(parent, q); };
    h.showModal = [](QDialog& d) { d.exec(); };
    return h;
}
