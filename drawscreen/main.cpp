#include "datastore/database.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/singleinstance.h"
#include "drawscreen/ui/winnersdialog.h"
#include "installpaths/paths.h"
#include "player/qtmediabackend.h"
#include "widgets/uilanguage.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    PreferGStreamerMedia(); // before any media object exists
    UseChineseDates();
    QApplication app(argc, argv);
    UseChineseLanguage(app);
    QApplication::setApplicationName(QStringLiteral("Lorvenix"));
    const QString installDir = Paths::installDir();

    SingleInstance instance(installDir);
    if (!instance.claim())
        return 0; // the running draw screen came to the front

    Database database;
    DbSession& db = database.session();
    DrawScreen screen(db, installDir);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &screen, [&screen] {
        screen.setWindowState((screen.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        screen.show();
        screen.raise();
        screen.activateWindow();
    });
    screen.showWinnersList = [&db, &screen] {
        // Modal: the draw screen's timers keep running behind it.
        WinnersDialog winners(db, &screen);
        // The automatic stop can record a winner while the list is open.
        QObject::connect(&screen, &DrawScreen::winnerRecorded, &winners, &WinnersDialog::refresh);
        if (winners.exec() == WinnersDialog::ProgramEnds)
            screen.closeWithoutQuestion();
    };
    screen.show();
    return app.exec();
}
