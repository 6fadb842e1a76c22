#include "qxconv/ui/batchstatusdialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

BatchStatusDialog::BatchStatusDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("转换状态进度......"));
    setFixedSize(384, 275);
    move(27, 18);
    auto* group = new QGroupBox(QStringLiteral("进度"), this);
    logView = new QPlainTextEdit(group);
    logView->setReadOnly(true);
    logView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    progressBar = new QProgressBar(group);
    progressBar->setTextVisible(false);
    countLabel = new QLabel(group);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(logView);
    inner->addWidget(progressBar);
    inner->addWidget(countLabel);
    okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &BatchStatusDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &BatchStatusDialog::cancelRequested);
}

void BatchStatusDialog::onOkClicked() {
    close();
}

void BatchStatusDialog::closeEvent(QCloseEvent* event) {
    if (m_running)
        emit cancelRequested(); // closing the window stops the batch
    QDialog::closeEvent(event);
}

void BatchStatusDialog::setRunning(bool running) {
    m_running = running;
    okButton->setEnabled(!running);
    cancelButton->setEnabled(running);
}

void BatchStatusDialog::showCounts(int converted, int failed, int leftOut,
                                   const QString& stopReason) {
    QString text = QStringLiteral("已转换 %1 个文件，失败 %2 个").arg(converted).arg(failed);
    if (leftOut > 0)
        text += QStringLiteral("，未转换 %1 个").arg(leftOut);
    if (!stopReason.isEmpty())
        text += QStringLiteral("；已停止：") + stopReason;
    countLabel->setText(text);
    countLabel->setToolTip(text);
    countLabel->setStyleSheet(failed + leftOut > 0 ? QStringLiteral("color: #b00000;") : QString());
}

void BatchStatusDialog::clearLog() {
    logView->clear();
    countLabel->clear();
}

void BatchStatusDialog::appendLines(const QStringList& lines) {
    for (const QString& line : lines)
        logView->appendPlainText(line);
    logView->verticalScrollBar()->setValue(logView->verticalScrollBar()->maximum());
}

QStringList BatchStatusDialog::lines() const {
    QStringList all = logView->toPlainText().split(QLatin1Char('\n'));
    if (all.size() == 1 && all.first().isEmpty())
        all.clear();
    return all;
}
