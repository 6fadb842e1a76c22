#include "qxconv/core/batchcli.h"
#include "qxconv/core/programfiles.h"
#include "qxconv/core/terminal.h"
#include "qxconv/ui/form1.h"
#include "qxconv/ui/splashform.h"
#include "qxconv/ui/statusform.h"
#include "widgets/uilanguage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStyleFactory>

#include <cstdio>
#include <memory>

namespace {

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
    if (argc > 1)
        return runBatch(argc, argv);
    QApplication app(argc, argv);
    UseChineseLanguage(app);
    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    splash->repaint();
    QCoreApplication::setApplicationName(QStringLiteral("QXConvert"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    splash->ShowStartProgress(25);
    pause(200);
    TForm1 form(nullptr, Qxconv::profileFile(), Qxconv::logFile());
    splash->ShowStartProgress(66);
    pause(200);
    TfrmStatus status;
    form.frmStatus = &status;
    splash->ShowStartProgress(100);
    pause(400);
    splash->repaint();
    splash.reset();
    form.showAsSaved();
    return app.exec();
}
