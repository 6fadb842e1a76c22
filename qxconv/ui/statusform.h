#pragma once

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The conversion progress window: the batch log and a progress bar.
class TfrmStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    void clearLog();
    void appendLines(const QStringList& lines); // shown at once
    QStringList lines() const;

    QPlainTextEdit* Memo1;
    QProgressBar* ProgressBar1;
    QPushButton* OKBtn;

private:
    void OKBtnClick();
};
