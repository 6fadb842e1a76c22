#include "qxconv/ui/splashform.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("系统启动中"));
    setFixedSize(353, 177);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* text = new QLabel(QStringLiteral("系统正在启动，请稍等......"), panel);
    text->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-size: 14pt;"));
    text->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto* inner = new QVBoxLayout(panel);
    inner->addStretch();
    inner->addWidget(text);
    inner->addStretch();
    inner->addWidget(ProgressBar1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfrmSplash::ShowStartProgress(int value) {
    ProgressBar1->setValue(value);
    repaint();
}
