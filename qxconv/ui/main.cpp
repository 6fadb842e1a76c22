/*
 * Starts the program in one of two modes: any command-line argument runs a batch on a plain
 * QCoreApplication with no window, and otherwise the GUI starts. The GUI path shows a splash with
 * staged progress, builds the main window and the status dialog, hands the dialog to the window,
 * removes the splash and shows the window in its saved state.
 */
#include "qxconv/core/batchcli.h"
#include "qxconv/core/programfiles.h"
#include "qxconv/core/terminal.h"
#include "qxconv/ui/batchstatusdialog.h"
#include "qxconv/ui/converterwindow.h"
#include "qxconv/ui/splashscreen.h"
#include "widgets/uilanguage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

namespace {

// Keeps events flowing for ms milliseconds so the splash can repaint; each wait is bounded by the
// time left.
void pause(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms - int(timer.elapsed()));
}

// qxconv --batch ...: no window and no display needed.
int runBatch(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QXConvert"));
    return Qxconv::runCommandLine(QCoreApplication::arguments().mid(1), stdout, stderr,
                                  Qxconv::isTerminal(stderr));
}

} // namespace

int main(int argc, char* argv[]) {
    // Even a single argument selects batch mode.
    if (argc > 1)
        return runBatch(argc, argv);
    UseChineseDates();
    QApplication app(argc, argv);
    UseChineseLanguage(app);
    auto splash = std::make_unique<SplashScreen>();
    splash->show();
    splash->repaint();
    QCoreApplication::setApplicationName(QStringLiteral("QXConvert"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    splash->showStartProgress(25);
    pause(200);
    // The window is built without a status dialog; the pointer is set once the dialog exists.
    ConverterWindow window(nullptr, Qxconv::profileFile(), Qxconv::logFile());
    splash->showStartProgress(66);
    pause(200);
    BatchStatusDialog status;
    window.statusDialog = &status;
    splash->showStartProgress(100);
    pause(400);
    splash->repaint();
    // The splash is destroyed before the window is shown.
    splash.reset();
    window.showAsSaved();
    return app.exec();
}
