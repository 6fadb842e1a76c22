// Storing one winner: the stop press of the draw engine (checks, prize
// lookup and the winner transaction, committed durably) against a bare
// SQLite durable commit of one row on the same disk, in the same run, both
// through a rollback journal, so every commit is in the database file itself.
#include "bench/benchutil.h"
#include "datastore/database.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/schema.h"
#include "datastore/startup.h"
#include "datastore/transaction.h"
#include "drawscreen/core/drawengine.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

QVector<double> engineStops(const QString& dir, int draws) {
    Database database;
    Tdbhouse& db = database.house();
    if (!OpenDrawDatabase(db, dir))
        qFatal("cannot open the database");
    {
        Transaction tx(db);
        RosterStore roster(db);
        for (int i = 1; i <= draws * 2; ++i)
            roster.insertImported({dir + QStringLiteral("photo/%1.jpg").arg(i),
                                   QStringLiteral("员工%1").arg(i), QDate::currentDate()},
                                  i);
        PrizeStore(db).rewrite({{QStringLiteral("一等奖"), draws, QStringLiteral("电脑")}});
        tx.commit();
    }
    DrawEngine engine(db);
    engine.setHighestPhotoNo(draws * 2);
    QVector<double> times;
    for (int i = 0; i < draws; ++i) {
        engine.press();
        engine.PickRollingPhoto();
        QElapsedTimer t;
        t.start();
        const auto r = engine.press();
        times << t.nsecsElapsed() / 1e6;
        if (r.outcome != DrawEngine::Outcome::Recorded)
            qFatal("draw %d was not recorded: %s", i, qPrintable(r.message));
    }
    return times;
}

QVector<double> bareCommits(const QString& file, int commits) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "pragma journal_mode=DELETE; pragma synchronous=FULL;"
                 "create table t(id integer primary key, a text, b text)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into t(a,b) values(?,?)", -1, &st, nullptr);
    QVector<double> times;
    for (int i = 0; i < commits; ++i) {
        QElapsedTimer t;
        t.start();
        sqlite3_bind_text(st, 1, "winner", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "prize", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
        times << t.nsecsElapsed() / 1e6;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return times;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int draws = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    Schema::createDatabase(dir + "dat/dzxcb.mdb", QStringLiteral("harbenquolst"));
    const QVector<double> ours = engineStops(dir, draws);
    const QVector<double> bare = bareCommits(dir + "bare.db", draws);
    const double ourMedian = BenchUtil::percentile(ours, 50);
    const double bareMedian = BenchUtil::percentile(bare, 50);
    BenchUtil::print("record_p50_ms", ourMedian, "ms");
    BenchUtil::print("record_p99_ms", BenchUtil::percentile(ours, 99), "ms");
    BenchUtil::print("bare_commit_p50_ms", bareMedian, "ms");
    BenchUtil::print("record_vs_bare_ratio", bareMedian > 0 ? ourMedian / bareMedian : 0, "x");
    return 0;
}
