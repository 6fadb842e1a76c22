#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The conversion progress window: the batch log, a progress bar, the count
// of converted and failed files, and 取消 while a batch runs.
class TfrmStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    void clearLog();
    void appendLines(const QStringList& lines); // shown at once
    QStringList lines() const;
    // While running, 取消 asks to stop and 确定 waits for the end.
    void setRunning(bool running);
    void showCounts(int converted, int failed, int leftOut, const QString& stopReason = {});

    QPlainTextEdit* Memo1;
    QProgressBar* ProgressBar1;
    QLabel* CountLabel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OKBtnClick();
    bool m_running = false;
};
