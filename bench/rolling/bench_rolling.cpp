// Rolling on a large roster: the real engine and draw screen, offscreen, on
// demo installations with 90% of the participants already won.
// - 10,000 participants of dense 4000x3000 photos: the time to build the
//   display cache for all of them, then, rolling from the cache, the share of
//   ticks that showed a new photo and the tick time (pick plus drawing the
//   photo into the frame, on the window's thread) at 100, 50, 20 and 10 ms.
// - 100,000 participants of small photos: launch to ready for Space, the
//   start press (reading who can win) and the memory.
// Installations are kept in the temporary folder between runs.
#include "bench/benchutil.h"
#include "datastore/database.h"
#include "datastore/optionsstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/startup.h"
#include "datastore/winnerstore.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/photoframe.h"
#include "drawscreen/ui/photogrid.h"
#include "imaging/photocache.h"
#include "imaging/photocachebuilder.h"
#include "tools/demoinstall.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

QString prepareInstallation(int participants, const QSize& photoSize) {
    const QString dir = QDir::tempPath() + QStringLiteral("/vanteo-bench-%1-%2x%3")
                                               .arg(participants)
                                               .arg(photoSize.width())
                                               .arg(photoSize.height());
    Database database;
    DbSession& db = database.session();
    bool ready = false;
    if (QFileInfo::exists(dir + "/dat/dzxcb.mdb") && OpenDrawDatabase(db, dir + "/"))
        ready = RosterStore(db).count() == participants;
    if (!ready) {
        DemoOptions o;
        o.folder = dir;
        o.participants = participants;
        o.photoSize = photoSize;
        o.distinctPhotos = 120;
        o.force = true;
        o.quiet = true;
        QString message;
        if (!makeDemoInstallation(o, &message))
            qFatal("makedemo: %s", qPrintable(message));
        OpenDrawDatabase(db, dir + "/");
    }
    // 90% have won; results start afresh each run.
    WinnerStore(db).resetResults();
    QVector<qint64> won;
    for (qint64 tpid = 1; tpid <= participants; ++tpid)
        if (tpid % 10 != 0)
            won << tpid;
    RosterStore(db).markWon(won);
    OptionsStore(db).save({3600, 100, false, false});
    return dir + "/";
}

void settle(int ms) {
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct Window {
    explicit Window(const QString& dir) : window(database.session(), dir) {
        window.hooks.showMessage = [](const QString& m) { qWarning("message: %s", qPrintable(m)); };
        window.hooks.showError = [](const QString& m) { qWarning("error: %s", qPrintable(m)); };
        window.hooks.askQuestion = [](const QString&) { return false; };
    }
    Database database;
    DrawScreen window;
};

// One draw rolled at `intervalMs` for `ticks` ticks, then stopped.
void roll(DrawScreen& window, int intervalMs, int ticks, const QString& tag) {
    window.onStartClicked();
    if (!window.engine().isRolling())
        qFatal("the draw did not start");
    window.stopRollTimers(); // the ticks come from here, on time
    QVector<double> times;
    int fresh = 0;
    qint64 last = window.engine().currentPhotoNo();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < ticks; ++i) {
        // The window's loop runs between ticks, as it would between timer ticks.
        const qint64 due = qint64(i + 1) * intervalMs;
        while (wall.elapsed() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(due - wall.elapsed()));
        QElapsedTimer t;
        t.start();
        window.rollTick();
        window.photoFrame()->repaint();
        times << t.nsecsElapsed() / 1e6;
        if (window.engine().currentPhotoNo() != last)
            ++fresh;
        last = window.engine().currentPhotoNo();
    }
    window.onStartClicked(); // the stop
    // The winner stays on the screen a moment before a press counts again.
    window.stage().skip(window.stage().holdMs());
    window.stageTick();
    BenchUtil::print("fresh_pct_" + tag, 100.0 * fresh / ticks, "%");
    BenchUtil::print("tick_p99_ms_" + tag, BenchUtil::percentile(times, 99), "ms");
    BenchUtil::print("tick_p50_ms_" + tag, BenchUtil::percentile(times, 50), "ms");
}

// The first prize draws `perPress` at a press, and has room for whole batches.
void drawSeveral(DbSession& db, int perPress) {
    QVector<PrizeDef> prizes = PrizeStore(db).definitions();
    prizes.first().perPress = perPress;
    prizes.first().rs = std::max<qint64>(prizes.first().rs, 1000); // room for whole batches
    PrizeStore(db).rewrite(prizes);
}

// A draw of several winners rolled at `intervalMs`: the share of cells that
// showed a new person at each tick, and the tick time.
void rollGrid(DrawScreen& window, int intervalMs, int ticks, const QString& tag) {
    window.onStartClicked();
    PhotoGrid* grid = window.photoGrid();
    if (!window.engine().isRolling() || !grid->isVisible())
        qFatal("the draw of several did not start");
    window.stopRollTimers();
    const int cells = grid->count();
    QStringList last(cells);
    QVector<double> times;
    qint64 fresh = 0;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < ticks; ++i) {
        const qint64 due = qint64(i + 1) * intervalMs;
        while (wall.elapsed() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(due - wall.elapsed()));
        QElapsedTimer t;
        t.start();
        window.rollTick();
        grid->repaint();
        times << t.nsecsElapsed() / 1e6;
        for (int c = 0; c < cells; ++c) {
            fresh += grid->nameAt(c) != last[c] || !grid->hasPhoto(c);
            last[c] = grid->nameAt(c);
        }
    }
    window.onStartClicked(); // the stop
    window.stage().skip(window.stage().holdMs());
    window.stageTick();
    BenchUtil::print("fresh_pct_" + tag, 100.0 * fresh / (double(ticks) * cells), "%");
    BenchUtil::print("tick_p99_ms_" + tag, BenchUtil::percentile(times, 99), "ms");
    BenchUtil::print("tick_p50_ms_" + tag, BenchUtil::percentile(times, 50), "ms");
    BenchUtil::print("first_tick_ms_" + tag, times.value(0), "ms");
}

void runLargePhotos(int ticks) {
    const QString dir = prepareInstallation(10000, QSize(4000, 3000));
    Window w(dir);
    w.window.show();
    w.window.enterFullScreen();
    w.window.resize(1920, 1080);
    settle(300);
    // The display cache for every participant, at the frame's size, as the
    // draw screen and the settings program make it.
    const QString cacheFolder = PhotoCache::folderOf(dir);
    QDir(cacheFolder).removeRecursively();
    QStringList sources;
    for (const RosterRow& r : RosterStore(w.database.session()).list())
        sources << r.pzpath;
    PhotoCacheBuilder builder;
    QElapsedTimer build;
    build.start();
    builder.build(cacheFolder, sources, w.window.photoFrame()->size(),
                  w.window.setup().look.stretch);
    builder.waitForDone();
    BenchUtil::print("cache_build_s_n10000", build.nsecsElapsed() / 1e9, "s");
    w.window.cacheBuilder().setPaused(true); // nothing else competes with the rolling
    for (int interval : {100, 50, 20, 10})
        roll(w.window, interval, std::max(ticks, 2000 / interval),
             QStringLiteral("n10000_%1ms").arg(interval));
    // Twenty at a press: twenty cells, each a different person every tick.
    drawSeveral(w.database.session(), 20);
    rollGrid(w.window, 100, std::max(ticks, 20), QStringLiteral("n10000_grid20_100ms"));
    BenchUtil::print("rss_mb_n10000", BenchUtil::residentMb(), "MB");
}

void runManyParticipants(double appStartMs) {
    const QString dir = prepareInstallation(100000, QSize(120, 160));
    QElapsedTimer startClock;
    startClock.start();
    Window w(dir);
    w.window.show();
    const double startMs = startClock.nsecsElapsed() / 1e6;
    w.window.cacheBuilder().setPaused(true);
    QElapsedTimer pressClock;
    pressClock.start();
    w.window.onStartClicked();
    const double pressMs = pressClock.nsecsElapsed() / 1e6;
    if (!w.window.engine().isRolling())
        qFatal("the draw did not start");
    BenchUtil::print("launch_to_ready_ms_n100000", appStartMs + startMs, "ms");
    BenchUtil::print("press_ms_n100000", pressMs, "ms");
    BenchUtil::print("rss_mb_n100000", BenchUtil::residentMb(), "MB");
    w.window.stopRollTimers();
    // A stop that records fifty winners at once.
    w.window.prefetcher().waitForIdle();
    w.window.rollTick(); // a photo on the screen, then the stop of this draw
    w.window.onStartClicked();
    w.window.stage().skip(w.window.stage().holdMs());
    w.window.stageTick();
    drawSeveral(w.database.session(), 50);
    w.window.onStartClicked();
    w.window.stopRollTimers();
    if (w.window.photoGrid()->count() != 50)
        qFatal("the draw of fifty did not start");
    QElapsedTimer stopClock;
    stopClock.start();
    w.window.onStartClicked();
    BenchUtil::print("press_ms_n100000_grid50", stopClock.nsecsElapsed() / 1e6, "ms");
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double appStartMs = sinceLaunch.nsecsElapsed() / 1e6;
    // bench_rolling [ticks] [many|large]: both parts unless one is named.
    const int ticks = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // The large roster first: launch to ready is measured on a fresh process.
    if (only.isEmpty() || only == QLatin1String("many"))
        runManyParticipants(appStartMs);
    if (only.isEmpty() || only == QLatin1String("large"))
        runLargePhotos(ticks);
    BenchUtil::print("rss_peak_mb", BenchUtil::residentMb(true), "MB");
    return 0;
}
