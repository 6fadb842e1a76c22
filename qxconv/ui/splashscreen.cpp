#include "qxconv/ui/splashscreen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("系统启动中"));
    setFixedSize(353, 177);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* text = new QLabel(QStringLiteral("系统正在启动，请稍等......"), panel);
    text->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-size: 14pt;"));
    text->setAlignment(Qt::AlignCenter);
    progressBar = new QProgressBar(panel);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    auto* inner = new QVBoxLayout(panel);
    inner->addStretch();
    inner->addWidget(text);
    inner->addStretch();
    inner->addWidget(progressBar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashScreen::showStartProgress(int value) {
    progressBar->setValue(value);
    repaint();
}
