#include "dbhouse.h"
#include "paths.h"
#include "qtmediabackend.h"
#include "tglobal.h"
#include "umain.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    PreferGStreamerMedia(); // before any media object exists
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drawsetup"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    TGlobal global;
    Tdbhouse dbhouse;
    TFormmain Formmain(dbhouse, global, Paths::installDir());
    Formmain.show();
    return app.exec();
}
