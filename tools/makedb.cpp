// makedb [--default-key] <file>: makes an empty lottery database, encrypted
// with the configured key (VANTEO_DB_KEY, vanteo.ini beside this tool, or the
// default), or with the default key alone (the database a package ships).
#include "datastore/dberror.h"
#include "datastore/dbsettings.h"
#include "datastore/schema.h"
#include "installpaths/paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool defaultKey = !args.isEmpty() && args.first() == QLatin1String("--default-key");
    if (defaultKey)
        args.removeFirst();
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: makedb [--default-key] <database file>\n");
        return 2;
    }
    const QString file = QFileInfo(args[0]).absoluteFilePath();
    const QString key =
        defaultKey ? DbSettings::defaultKey() : DbSettings::databaseKey(Paths::programDir());
    try {
        Schema::createDatabase(file, key);
    } catch (const DbError& e) {
        std::fprintf(stderr, "makedb: %s\n", e.what());
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}
