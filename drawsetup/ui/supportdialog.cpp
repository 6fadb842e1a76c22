#include "drawsetup/ui/supportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

SupportDialog::SupportDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("在线帮助"));
    auto* text = new QLabel(QStringLiteral("Tavro软件公司\n\n"
                                           "Tavro抽奖软件技术支持：\n"
                                           "请联系为您提供本软件的经销商。"),
                            this);
    text->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    setFixedSize(360, 200);
}
