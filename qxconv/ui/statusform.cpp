#include "qxconv/ui/statusform.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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
    CountLabel = new QLabel(group);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(Memo1);
    inner->addWidget(ProgressBar1);
    inner->addWidget(CountLabel);
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmStatus::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmStatus::cancelRequested);
}

void TfrmStatus::OKBtnClick() {
    close();
}

void TfrmStatus::closeEvent(QCloseEvent* event) {
    if (m_running)
        emit cancelRequested(); // closing the window stops the batch
    QDialog::closeEvent(event);
}

void TfrmStatus::setRunning(bool running) {
    m_running = running;
    OKBtn->setEnabled(!running);
    CancelBtn->setEnabled(running);
}

void TfrmStatus::showCounts(int converted, int failed, int leftOut, const QString& stopReason) {
    QString text = QStringLiteral("已转换 %1 个文件，失败 %2 个").arg(converted).arg(failed);
    if (leftOut > 0)
        text += QStringLiteral("，未转换 %1 个").arg(leftOut);
    if (!stopReason.isEmpty())
        text += QStringLiteral("；已停止：") + stopReason;
    CountLabel->setText(text);
    CountLabel->setToolTip(text);
    CountLabel->setStyleSheet(failed + leftOut > 0 ? QStringLiteral("color: #b00000;") : QString());
}

void TfrmStatus::clearLog() {
    Memo1->clear();
    CountLabel->clear();
}

void TfrmStatus::appendLines(const QStringList& lines) {
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

QStringList TfrmStatus::lines() const {
    QStringList all = Memo1->toPlainText().split(QLatin1Char('\n'));
    if (all.size() == 1 && all.first().isEmpty())
        all.clear();
    return all;
}
