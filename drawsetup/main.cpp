#include "datastore/database.h"
#include "datastore/paths.h"
#include "drawsetup/core/tglobal.h"
#include "drawsetup/ui/umain.h"
#include "player/qtmediabackend.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    PreferGStreamerMedia(); // before any media object exists
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drawsetup"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    TGlobal global;
    Database database;
    TFormmain Formmain(database.house(), global, Paths::installDir());
    Formmain.show();
    return app.exec();
}
