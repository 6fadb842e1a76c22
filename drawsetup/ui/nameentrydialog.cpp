#include "drawsetup/ui/nameentrydialog.h"

#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

NameEntryDialog::NameEntryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("nameEntryDialog"));
    setWindowTitle(QStringLiteral("输入姓名"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(333, 131);
    nameEdit = edit(this, "nameEdit");
    okButton = button(this, "okButton", QStringLiteral("确定"));
    backButton = button(this, "backButton", QStringLiteral("返回"));
    QHBoxLayout* buttons = answerRow(okButton, backButton);
    auto* l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("保存照片时输入姓名：")));
    l->addWidget(nameEdit);
    l->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &NameEntryDialog::onOkClicked);
    connect(backButton, &QPushButton::clicked, this, &NameEntryDialog::onBackClicked);
}

void NameEntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    startEntry();
}

void NameEntryDialog::startEntry() {
    enteredName.clear();
    nameEdit->clear();
    nameEdit->setFocus();
}

void NameEntryDialog::onOkClicked() {
    enteredName = nameEdit->text(); // as typed, blanks included
    accept();
}

void NameEntryDialog::onBackClicked() {
    enteredName.clear();
    reject();
}
