#include "datastore/database.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/ui/setupwindow.h"
#include "installpaths/paths.h"
#include "player/qtmediabackend.h"
#include "widgets/uilanguage.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    PreferGStreamerMedia(); // before any media object exists
    UseChineseDates();
    QApplication app(argc, argv);
    UseChineseLanguage(app);
    QApplication::setApplicationName(QStringLiteral("drawsetup"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    SetupState state;
    Database database;
    SetupWindow window(database.session(), state, Paths::installDir());
    window.show();
    return app.exec();
}
