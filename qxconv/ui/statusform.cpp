#include "qxconv/ui/statusform.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TfrmStatus::TfrmStatus(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("转换状态进度......"));
    setFixedSize(384, 275);
    move(27, 18);
    auto* group = new QGroupBox(QStringLiteral("进度"), this);
    Memo1 = new QPlainTextEdit(group);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    ProgressBar1 = new QProgressBar(group);
    ProgressBar1->setTextVisible(false);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(Memo1);
    inner->addWidget(ProgressBar1);
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmStatus::OKBtnClick);
}

void TfrmStatus::OKBtnClick() {
    close();
}

void TfrmStatus::clearLog() {
    Memo1->clear();
}

void TfrmStatus::appendLines(const QStringList& lines) {
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    Memo1->repaint();
}

QStringList TfrmStatus::lines() const {
    QStringList all = Memo1->toPlainText().split(QLatin1Char('\n'));
    if (all.size() == 1 && all.first().isEmpty())
        all.clear();
    return all;
}
