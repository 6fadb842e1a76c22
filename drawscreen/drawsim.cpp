// drawsim <installation folder> <presses>: runs complete draws (start, a few
// rolling steps, stop) through the draw engine with no window and no pause,
// and prints one line per winner: prize, photo number, name (a prize drawn
// several at a press gives several lines a press).
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/startup.h"
#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/screensetup.h"
#include "installpaths/paths.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    bool ok = false;
    const int draws = args.size() == 3 ? args[2].toInt(&ok) : 0;
    if (!ok || draws < 0) {
        err << "usage: drawsim <installation folder> <presses>\n";
        return 2;
    }
    const QString dir = Paths::withTrailingSeparator(args[1]);
    Database database;
    DbSession& db = database.session();
    QString why;
    if (!OpenDrawDatabase(db, dir, &why)) {
        err << "data error: " << why << "\n";
        return 1;
    }
    try {
        DrawEngine engine(db);
        engine.setHighestPhotoNo(LoadScreenSetup(db).highestPhotoNo);
        for (int i = 0; i < draws; ++i) {
            DrawEngine::PressResult start = engine.press();
            if (start.outcome == DrawEngine::Outcome::AllDrawn) {
                err << start.caption << "\n";
                return 0;
            }
            if (start.outcome != DrawEngine::Outcome::Started) {
                err << start.message << "\n";
                return 1;
            }
            const int ticks = 1 + int(QRandomGenerator::global()->bounded(5));
            for (int t = 0; t < ticks; ++t)
                engine.PickRollingPhoto();
            const DrawEngine::PressResult stop = engine.press();
            if (stop.outcome != DrawEngine::Outcome::Recorded) {
                err << stop.message << "\n";
                return 1;
            }
            // A prize drawn several at a press prints each of them.
            for (const RollPhoto& w : stop.winners)
                out << stop.prize << '\t' << w.tpid << '\t' << w.xm << '\n';
            out.flush();
        }
    } catch (const DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
    return 0;
}
