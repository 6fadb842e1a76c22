#include "drawsetup/ui/xmsz.h"

#include "drawsetup/ui/widgetkit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

TFormxmsz::TFormxmsz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Formxmsz"));
    setWindowTitle(QStringLiteral("输入姓名"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(333, 131);
    Edit1 = edit(this, "Edit1");
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("返回"));
    BitBtn1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(label(this, QStringLiteral("保存照片时输入姓名：")));
    l->addWidget(Edit1);
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormxmsz::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormxmsz::BitBtn2Click);
}

void TFormxmsz::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFormxmsz::FormShow() {
    EnteredName.clear();
    Edit1->clear();
    Edit1->setFocus();
}

void TFormxmsz::BitBtn1Click() {
    EnteredName = Edit1->text(); // as typed, blanks included
    accept();
}

void TFormxmsz::BitBtn2Click() {
    EnteredName.clear();
    reject();
}
