// Rolling on a large roster: the real engine and draw screen, offscreen, on a
// demo installation of 4000x3000 photos with 90% of the participants already
// won. Prints tick times (pick plus drawing the photo into the frame, on the
// window's thread), the share of ticks that showed a new photo, the time to
// be ready for Space and the memory, at 1,000 and at 10,000 participants.
#include "bench/benchutil.h"
#include "datastore/database.h"
#include "datastore/optionsstore.h"
#include "datastore/rosterstore.h"
#include "datastore/startup.h"
#include "datastore/winnerstore.h"
#include "drawscreen/ui/maincj.h"
#include "drawscreen/ui/photoframe.h"
#include "tools/demoinstall.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

QString prepareInstallation(int participants) {
    const QString dir =
        QDir::tempPath() + QStringLiteral("/vanteo-bench-%1-4000x3000").arg(participants);
    Database database;
    Tdbhouse& db = database.house();
    bool ready = false;
    if (QFileInfo::exists(dir + "/dat/dzxcb.mdb") && OpenDrawDatabase(db, dir + "/"))
        ready = RosterStore(db).count() == participants;
    if (!ready) {
        DemoOptions o;
        o.folder = dir;
        o.participants = participants;
        o.photoSize = QSize(4000, 3000);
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

// `appStartMs` is how long the application object took to come up at the
// first line of main(); added to the window's start it is launch to ready.
void run(int participants, int ticks, double appStartMs) {
    const QString dir = prepareInstallation(participants);
    const QString n = QString::number(participants);

    QElapsedTimer startClock;
    startClock.start();
    Database database;
    TFormmaincj window(database.house(), dir);
    window.hooks.showMessage = [](const QString& m) { qWarning("message: %s", qPrintable(m)); };
    window.hooks.showError = [](const QString& m) { qWarning("error: %s", qPrintable(m)); };
    window.hooks.askQuestion = [](const QString&) { return false; };
    window.show();
    const double startMs = startClock.nsecsElapsed() / 1e6;
    window.Timer4Timer();
    window.resize(1920, 1080);
    // The operator presses Space a moment after the screen is up.
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QElapsedTimer pressClock;
    pressClock.start();
    window.lstartClick();
    const double pressMs = pressClock.nsecsElapsed() / 1e6;
    if (!window.engine().isRolling())
        qFatal("the draw did not start");

    QVector<double> times;
    int fresh = 0;
    qint64 last = 0;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < ticks; ++i) {
        // The window's loop runs between ticks, as it would at 100 ms.
        const qint64 due = (i + 1) * 100;
        while (wall.elapsed() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents, int(due - wall.elapsed()));
        QElapsedTimer t;
        t.start();
        window.tgdjgTimer();
        window.photoFrame()->repaint();
        times << t.nsecsElapsed() / 1e6;
        if (window.engine().currentPhotoNo() != last)
            ++fresh;
        last = window.engine().currentPhotoNo();
    }
    window.rollTimer().stop();
    window.autoStopTimer().stop();

    BenchUtil::print("start_ms_n" + n, startMs, "ms");
    if (appStartMs >= 0)
        BenchUtil::print("launch_to_ready_ms_n" + n, appStartMs + startMs, "ms");
    BenchUtil::print("press_ms_n" + n, pressMs, "ms");
    BenchUtil::print("tick_p50_ms_n" + n, BenchUtil::percentile(times, 50), "ms");
    BenchUtil::print("tick_p99_ms_n" + n, BenchUtil::percentile(times, 99), "ms");
    BenchUtil::print("fresh_pct_n" + n, 100.0 * fresh / ticks, "%");
    BenchUtil::print("rss_mb_n" + n, BenchUtil::residentMb(), "MB");
    window.hide();
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double appStartMs = sinceLaunch.nsecsElapsed() / 1e6;
    const int ticks = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    run(10000, ticks, appStartMs);
    run(1000, ticks, -1);
    BenchUtil::print("rss_peak_mb", BenchUtil::residentMb(true), "MB");
    return 0;
}
