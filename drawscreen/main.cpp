#include "datastore/database.h"
#include "datastore/paths.h"
#include "drawscreen/ui/maincj.h"
#include "drawscreen/ui/singleinstance.h"
#include "drawscreen/ui/xszj.h"
#include "player/qtmediabackend.h"
#include "widgets/uilanguage.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    PreferGStreamerMedia(); // before any media object exists
    QApplication app(argc, argv);
    UseChineseLanguage(app);
    QApplication::setApplicationName(QStringLiteral("Lorvenix"));
    const QString installDir = Paths::installDir();

    SingleInstance instance(installDir);
    if (!instance.claim())
        return 0; // the running draw screen came to the front

    Database database;
    DbSession& dbhouse = database.session();
    TFormmaincj Formmaincj(dbhouse, installDir);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &Formmaincj, [&Formmaincj] {
        Formmaincj.setWindowState((Formmaincj.windowState() & ~Qt::WindowMinimized) |
                                  Qt::WindowActive);
        Formmaincj.show();
        Formmaincj.raise();
        Formmaincj.activateWindow();
    });
    Formmaincj.openWinnersList = [&dbhouse, &Formmaincj] {
        // Modal: the draw screen's timers keep running behind it.
        TFormxszj Formxszj(dbhouse, &Formmaincj);
        // The automatic stop can record a winner while the list is open.
        QObject::connect(&Formmaincj, &TFormmaincj::winnerRecorded, &Formxszj, &TFormxszj::refresh);
        if (Formxszj.exec() == TFormxszj::ProgramEnds)
            Formmaincj.closeWithoutQuestion();
    };
    Formmaincj.show();
    return app.exec();
}
