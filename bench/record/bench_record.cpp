// Storing one winner: the stop press of the draw engine (checks, prize
// lookup and the winner transaction with its draw log entry, committed
// durably) against a bare SQLite durable commit of one row on the same disk,
// in the same run, both through a rollback journal, so every commit is in
// the database file itself. The two are measured in turn, one of each per
// draw, so that whatever else the machine is doing weighs on both alike. The
// start press, which commits its own log entry, is measured too.
#include "bench/benchutil.h"
#include "datastore/database.h"
#include "datastore/drawlogstore.h"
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

// One durable commit of one row, the way SQLite does it at its simplest.
class BareCommits {
public:
    explicit BareCommits(const QString& file) {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db,
                     "pragma journal_mode=DELETE; pragma synchronous=FULL;"
                     "create table t(id integer primary key, a text, b text)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(m_db, "insert into t(a,b) values(?,?)", -1, &m_st, nullptr);
    }
    ~BareCommits() {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }
    double commitMs() {
        QElapsedTimer t;
        t.start();
        sqlite3_bind_text(m_st, 1, "winner", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_st, 2, "prize", -1, SQLITE_STATIC);
        sqlite3_step(m_st);
        sqlite3_reset(m_st);
        return t.nsecsElapsed() / 1e6;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

void prepareRoster(DbSession& db, const QString& dir, int draws) {
    Transaction tx(db);
    RosterStore roster(db);
    for (int i = 1; i <= draws * 2; ++i)
        roster.insertImported({dir + QStringLiteral("photo/%1.jpg").arg(i),
                               QStringLiteral("员工%1").arg(i), QDate::currentDate()},
                              i);
    PrizeStore(db).rewrite({{QStringLiteral("一等奖"), draws, QStringLiteral("电脑")}});
    tx.commit();
}

double elapsedMs(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int draws = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    Schema::createDatabase(dir + "dat/dzxcb.mdb", QStringLiteral("harbenquolst"));
    Database database;
    DbSession& db = database.session();
    if (!OpenDrawDatabase(db, dir))
        qFatal("cannot open the database");
    prepareRoster(db, dir, draws);
    BareCommits bare(dir + "bare.db");
    const qint64 entriesBefore = DrawLogStore(db).last().seq;

    DrawEngine engine(db);
    engine.setHighestPhotoNo(draws * 2);
    QVector<double> stops, starts, commits;
    for (int i = 0; i < draws; ++i) {
        QElapsedTimer t;
        t.start();
        if (engine.press().outcome != DrawEngine::Outcome::Started)
            qFatal("draw %d did not start", i);
        starts << elapsedMs(t);
        engine.PickRollingPhoto();
        t.restart();
        const auto r = engine.press();
        stops << elapsedMs(t);
        if (r.outcome != DrawEngine::Outcome::Recorded)
            qFatal("draw %d was not recorded: %s", i, qPrintable(r.message));
        commits << bare.commitMs();
    }
    if (DrawLogStore(db).last().seq != entriesBefore + 2 * draws)
        qFatal("the draw log does not hold a start and a winner entry per draw");

    const double ourMedian = BenchUtil::percentile(stops, 50);
    const double bareMedian = BenchUtil::percentile(commits, 50);
    BenchUtil::print("record_p50_ms", ourMedian, "ms");
    BenchUtil::print("record_p99_ms", BenchUtil::percentile(stops, 99), "ms");
    BenchUtil::print("start_p50_ms", BenchUtil::percentile(starts, 50), "ms");
    BenchUtil::print("bare_commit_p50_ms", bareMedian, "ms");
    BenchUtil::print("record_vs_bare_ratio", bareMedian > 0 ? ourMedian / bareMedian : 0, "x");
    return 0;
}
