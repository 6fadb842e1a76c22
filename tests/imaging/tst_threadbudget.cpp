// The thread budget's lanes and the work groups on them: a group runs at
// most its share at once, drops what has not started when asked, waits for
// its own work only, and a stuck task does not hold up the rest.
#include "imaging/threadbudget.h"
#include "imaging/workgroup.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>

using Imaging::ThreadBudget;
using Imaging::WorkGroup;

class TestThreadBudget : public QObject {
    Q_OBJECT
private slots:
    void lanesAreSizedFromTheCores() {
        ThreadBudget& budget = ThreadBudget::shared();
        QCOMPARE(budget.cores(), 3); // VANTEO_THREADS below
        for (ThreadBudget::Lane lane : {ThreadBudget::Lane::Display, ThreadBudget::Lane::Convert,
                                        ThreadBudget::Lane::Idle, ThreadBudget::Lane::Check})
            QCOMPARE(budget.pool(lane).maxThreadCount(), 3);
        QCOMPARE(budget.pool(ThreadBudget::Lane::Idle).threadPriority(), QThread::IdlePriority);
    }

    void groupRunsAtMostItsShare_data() {
        QTest::addColumn<int>("parallel");
        QTest::addColumn<int>("expected"); // most running at once
        QTest::newRow("one at a time") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("the lane's size") << 0 << 3;
        QTest::newRow("more than the lane") << 8 << 3;
    }
    void groupRunsAtMostItsShare() {
        QFETCH(int, parallel);
        QFETCH(int, expected);
        WorkGroup group(ThreadBudget::Lane::Convert, parallel);
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        for (int i = 0; i < 24; ++i)
            group.start([&] {
                const int now = ++running;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                QThread::msleep(5);
                --running;
            });
        QVERIFY(group.waitForDone(20000));
        QCOMPARE(most.load(), expected);
        QVERIFY(group.isIdle());
    }

    void cancelDropsOnlyWhatHasNotStarted() {
        WorkGroup group(ThreadBudget::Lane::Check, 1);
        QSemaphore release;
        std::atomic<int> ran{0};
        group.start([&] {
            release.acquire();
            ++ran;
        });
        for (int i = 0; i < 5; ++i)
            group.start([&] { ++ran; });
        group.cancelPending();
        QVERIFY(!group.waitForDone(50)); // the first still runs
        release.release();
        QVERIFY(group.waitForDone(5000));
        QCOMPARE(ran.load(), 1);
    }

    void groupsWaitOnlyForTheirOwnWork() {
        WorkGroup slow(ThreadBudget::Lane::Display, 1);
        WorkGroup quick(ThreadBudget::Lane::Display, 1);
        QSemaphore release;
        slow.start([&] { release.acquire(); });
        std::atomic<bool> done{false};
        quick.start([&] { done = true; });
        QVERIFY(quick.waitForDone(5000));
        QVERIFY(done);
        QVERIFY(!slow.isIdle());
        release.release();
        QVERIFY(slow.waitForDone(5000));
    }

    void aStuckTaskGivesUpItsPlace() {
        // The group's one place is taken by a task that hangs; giving it up
        // lets the next task run beside it.
        WorkGroup group(ThreadBudget::Lane::Service, 1);
        QSemaphore release;
        std::atomic<bool> next{false};
        group.start([&] { release.acquire(); });
        group.start([&] { next = true; });
        QTest::qWait(50);
        QVERIFY(!next);
        group.releaseStuck();
        QTRY_VERIFY_WITH_TIMEOUT(next.load(), 5000);
        release.release();
        QVERIFY(group.waitForDone(5000));
    }
};

int main(int argc, char** argv) {
    qputenv("VANTEO_THREADS", "3");
    QCoreApplication app(argc, argv);
    TestThreadBudget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_threadbudget.moc"
