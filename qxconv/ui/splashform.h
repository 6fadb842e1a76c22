#pragma once

#include <QWidget>

class QProgressBar;

// The borderless start-up window with its progress bar.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    void ShowStartProgress(int value); // sets the bar and repaints at once

    QProgressBar* ProgressBar1;
};
