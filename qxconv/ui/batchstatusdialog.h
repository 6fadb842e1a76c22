#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The conversion progress window: the batch log, a progress bar, the count
// of converted and failed files, and 取消 while a batch runs.
class BatchStatusDialog : public QDialog {
    Q_OBJECT
public:
    explicit BatchStatusDialog(QWidget* parent = nullptr);

    void clearLog();
    void appendLines(const QStringList& lines); // shown at once
    QStringList lines() const;
    // While running, 取消 asks to stop and 确定 waits for the end.
    void setRunning(bool running);
    void showCounts(int converted, int failed, int leftOut, const QString& stopReason = {});

    QPlainTextEdit* logView;
    QProgressBar* progressBar;
    QLabel* countLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onOkClicked();
    bool m_running = false;
};
