#include "drawsetup/ui/supportdialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

SupportDialog::SupportDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("在线帮助"));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("supportText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse); // paths to copy
    m_text->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

QString SupportDialog::notFoundText(const QStringList& lookedIn) {
    QStringList places;
    for (const QString& p : lookedIn)
        places << QDir::toNativeSeparators(p);
    return QStringLiteral("没有找到使用指南。找过这些位置：\n") + places.join(QLatin1Char('\n'));
}

QString SupportDialog::notOpenedText(const QString& guide) {
    return QStringLiteral("没有能打开使用指南的程序。请用浏览器打开：\n") +
           QDir::toNativeSeparators(guide);
}

QString SupportDialog::text() const {
    return m_text->text();
}
