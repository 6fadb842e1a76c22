// makedb <file>: makes an empty lottery database, encrypted with the
// configured key (VANTEO_DB_KEY, vanteo.ini beside this tool, or the default).
#include "datastore/dberror.h"
#include "datastore/dbsettings.h"
#include "datastore/paths.h"
#include "datastore/schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: makedb <database file>\n");
        return 2;
    }
    const QString file = QFileInfo(args[1]).absoluteFilePath();
    try {
        Schema::createDatabase(file, DbSettings::databaseKey(Paths::installDir()));
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}
