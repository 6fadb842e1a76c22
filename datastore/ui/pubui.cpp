#include "pubui.h"

#include <QApplication>
#include <QMessageBox>

void ShowFaultBox(QWidget* parent) {
    QMessageBox::information(parent, QStringLiteral("提示信息"),
                             QStringLiteral("您执行了非法操作,程序出现异常错误!"));
}

void ShowDataError(QWidget* parent) {
    QMessageBox::critical(parent, QApplication::applicationName(), QStringLiteral("data error"));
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
