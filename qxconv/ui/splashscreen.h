#pragma once

#include <QWidget>

class QProgressBar;

// The borderless start-up window with its progress bar.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);

    void showStartProgress(int value); // sets the bar and repaints at once

    QProgressBar* progressBar;
};
