// The ordered worker pool: results in input order whatever order the items
// finish in, workers never far ahead of the consumer, cancelling, no items,
// a failing item, and ImageMagick's thread limit while it runs.
#include "imaging/orderedpool.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <mutex>
#include <stdexcept>

using Imaging::OrderedPool;
using Imaging::OrderedPoolOptions;

namespace {

// Leaves lookAhead at 0 unless given; the tests treat 0 as the pool's default window, as
// effectiveLookAhead models it.
OrderedPoolOptions options(int threads, int lookAhead = 0) {
    OrderedPoolOptions o;
    o.threads = threads;
    o.lookAhead = lookAhead;
    return o;
}

// The window the tests expect the pool to use: three threads with lookAhead 0 give 6, and
// lookAhead 4 gives 4 whatever the threads.
int effectiveLookAhead(int threads, int lookAhead) {
    return lookAhead > 0 ? lookAhead : 2 * threads;
}

// Blocks on each next() in turn and stops at the first empty optional, so the vector holds every
// result in input order.
template <typename Result> QVector<Result> takeAll(OrderedPool<Result>& pool) {
    QVector<Result> got;
    while (std::optional<Result> r = pool.next())
        got << *r;
    return got;
}

QVector<int> zeroTo(int n) {
    QVector<int> v;
    for (int i = 0; i < n; ++i)
        v << i;
    return v;
}

} // namespace

class TestOrderedPool : public QObject {
    Q_OBJECT
private slots:
    void keepsTheOrderWhenItemsFinishOutOfOrder_data();
    void keepsTheOrderWhenItemsFinishOutOfOrder();
    void staysWithinTheLookAhead_data();
    void staysWithinTheLookAhead();
    void cancelStopsEarlyAndWakesTheConsumer();
    void zeroItems();
    void aFailingItemLosesOnlyItself();
    void takeReadyNeverWaits();
    void limitsMagickThreadsWhileRunning_data();
    void limitsMagickThreadsWhileRunning();
};

void TestOrderedPool::keepsTheOrderWhenItemsFinishOutOfOrder_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("lookAhead");
    QTest::addColumn<int>("count");
    QTest::newRow("one thread") << 1 << 0 << 5;
    QTest::newRow("three threads") << 3 << 0 << 20;
    QTest::newRow("four threads, window of four") << 4 << 4 << 40;
    QTest::newRow("more threads than items") << 8 << 0 << 3;
}

void TestOrderedPool::keepsTheOrderWhenItemsFinishOutOfOrder() {
    QFETCH(int, threads);
    QFETCH(int, lookAhead);
    QFETCH(int, count);
    // Item 0 finishes only after the items running beside it have finished.
    const int beside = std::min({threads, effectiveLookAhead(threads, lookAhead), count}) - 1;
    QSemaphore othersDone;
    std::mutex m;
    QVector<int> finishOrder;
    OrderedPool<int> pool(
        size_t(count),
        [&](size_t i) {
            // Blocks until `beside` other items have released. Those items must run at the same
            // time as item 0, which is why `beside` is bounded by threads, window and count.
            if (i == 0)
                othersDone.acquire(beside);
            {
                // finishOrder is written from every worker thread, so each append is taken under
                // m.
                std::lock_guard<std::mutex> lock(m);
                finishOrder << int(i);
            }
            if (i != 0)
                othersDone.release();
            return int(i) * 10;
        },
        options(threads, lookAhead));
    // The pool starts no more threads than items: 8 threads and 3 items report 3.
    QCOMPARE(pool.threads(), std::min(threads, count));

    QVector<int> expected;
    for (int i : zeroTo(count))
        expected << i * 10;
    // Results come back as index times ten, in input order, although item 0 was held back until
    // the others finished.
    QCOMPARE(takeAll(pool), expected);
    // Item 0's place in finishOrder is at least `beside`, so the items run beside it really did
    // finish first; on failure the message shows its actual place.
    QVERIFY2(finishOrder.indexOf(0) >= beside, qPrintable(QString::number(finishOrder.indexOf(0))));
}

void TestOrderedPool::staysWithinTheLookAhead_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("lookAhead");
    QTest::newRow("window of one") << 4 << 1;
    QTest::newRow("window smaller than the threads") << 4 << 3;
    QTest::newRow("window larger than the threads") << 2 << 8;
    QTest::newRow("default window") << 3 << 0;
}

void TestOrderedPool::staysWithinTheLookAhead() {
    QFETCH(int, threads);
    QFETCH(int, lookAhead);
    const int window = effectiveLookAhead(threads, lookAhead);
    const int count = 60;
    // Counted as taken before the consumer asks, so never behind the pool.
    std::atomic<int> taken{0};
    std::atomic<int> started{0};
    std::mutex m;
    int farthest = 0; // largest distance of a starting item past the last one taken
    QSemaphore othersDone;
    OrderedPool<int> pool(
        size_t(count),
        [&](size_t i) {
            ++started;
            {
                std::lock_guard<std::mutex> lock(m);
                // The distance from the last item counted as taken to the item now starting. While
                // the consumer waits for item 0 (taken = 1), item 3 starting gives 3 - 1 + 1 = 3.
                // This must never exceed the window.
                farthest = std::max(farthest, int(i) - taken.load() + 1);
            }
            // While item 0 holds the window full, no further item may start.
            const int beside = std::min(threads, window) - 1;
            if (i == 0) {
                othersDone.acquire(beside);
                // Item 0 returns how many items had started by its end. Since it holds the window
                // full until then, that count must stay within the window (checked below).
                return started.load();
            }
            // Only items 1 to `beside` release, which matches the count item 0 acquires. Later
            // items start only after item 0 is taken, and they have no one to wake.
            if (int(i) <= beside)
                othersDone.release();
            return 0;
        },
        options(threads, lookAhead));
    QVector<int> got;
    for (int k = 0;; ++k) {
        taken = k + 1;
        const std::optional<int> r = pool.next();
        if (!r)
            break;
        got << *r;
    }
    // Every one of the 60 items is handed out; none is lost to the window.
    QCOMPARE(got.size(), count);
    QVERIFY2(got[0] <= window, qPrintable(QString::number(got[0])));
    QVERIFY2(farthest <= window, qPrintable(QString::number(farthest)));
}

void TestOrderedPool::cancelStopsEarlyAndWakesTheConsumer() {
    const int count = 100, lookAhead = 4;
    QSemaphore constructed, releaseFirst;
    std::atomic<int> started{0};
    OrderedPool<int>* self = nullptr;
    OrderedPool<int> pool(
        size_t(count),
        [&](size_t i) {
            ++started;
            if (i == 0) {
                releaseFirst.acquire(); // still running when the pool is cancelled
            } else if (i == 1) {
                constructed.acquire();
                // `self` is set before `constructed` is released, so item 1 cannot use it while it
                // is still null.
                self->cancel(); // from another thread, while the consumer waits for item 0
            }
            return int(i);
        },
        options(2, lookAhead));
    // Item 1 may already be waiting on `constructed`, so the pointer must be stored before the
    // release below.
    self = &pool;
    constructed.release();
    // The consumer blocks for item 0, which is still held. The cancel from item 1 must wake it
    // with an empty result rather than leave it waiting.
    QVERIFY(!pool.next());
    QVERIFY(!pool.takeReady());
    // Lets item 0 return. Its result arrives after the cancel and must still not be handed out.
    releaseFirst.release();
    QVERIFY(!pool.next()); // nothing is handed out after cancelling
    // Cancelling early keeps the starts within the window of four, out of 100 items.
    QVERIFY2(started.load() <= lookAhead, qPrintable(QString::number(started.load())));
}

void TestOrderedPool::zeroItems() {
    bool called = false;
    OrderedPool<int> pool(
        0,
        [&](size_t) {
            called = true;
            return 1;
        },
        options(0));
    QCOMPARE(pool.threads(), 0);
    QVERIFY(!pool.takeReady());
    QVERIFY(!pool.next());
    QVERIFY(!called);
}

void TestOrderedPool::aFailingItemLosesOnlyItself() {
    OrderedPool<QString> pool(
        8,
        [](size_t i) {
            if (i == 3)
                throw std::runtime_error("item 3 is broken");
            return QString::number(i);
        },
        options(3));
    QStringList got;
    QStringList errors;
    for (;;) {
        try {
            const std::optional<QString> r = pool.next();
            if (!r)
                break;
            got << *r;
        } catch (const std::runtime_error& e) {
            // next() rethrows item 3's exception on the consumer in item 3's turn. It records the
            // message and how many results came before it (3). The loop then goes on with item 4.
            errors << QString::fromLatin1(e.what()) << QString::number(got.size());
        }
    }
    // Only item 3 is missing; every later item still arrives, in order.
    QCOMPARE(got, QStringList({"0", "1", "2", "4", "5", "6", "7"}));
    QCOMPARE(errors, QStringList({"item 3 is broken", "3"}));
}

void TestOrderedPool::takeReadyNeverWaits() {
    QSemaphore gate, ready;
    OrderedPoolOptions o = options(1);
    // Called once each time an item becomes ready, so the test can wait without polling or calling
    // next().
    o.onReady = [&] { ready.release(); };
    OrderedPool<int> pool(
        2,
        [&](size_t i) {
            if (i == 0)
                gate.acquire();
            return int(i) + 1;
        },
        o);
    // Returns empty at once rather than blocking while item 0 is held at the gate.
    QVERIFY(!pool.takeReady()); // item 0 still runs
    gate.release();
    // Waits for the signal that item 0 is ready, so the takeReady below cannot race it.
    // value_or(0) turns an empty result into a failing 0.
    ready.acquire();
    QCOMPARE(pool.takeReady().value_or(0), 1);
    ready.acquire();
    QCOMPARE(pool.takeReady().value_or(0), 2);
    // Both items have been taken, so nothing is left.
    QVERIFY(!pool.takeReady());
}

void TestOrderedPool::limitsMagickThreadsWhileRunning_data() {
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("magickThreads");
    // Each item must see this limit; 0 means the limit read before the pool was made.
    QTest::addColumn<int>("expected"); // 0: as before the pool
    // Three workers each get one ImageMagick thread. One worker with nothing asked leaves the
    // limit alone. magickThreads 1 sets it even for one worker.
    QTest::newRow("several threads: one each") << 3 << 0 << 1;
    QTest::newRow("one thread: left as it is") << 1 << 0 << 0;
    QTest::newRow("asked for") << 1 << 1 << 1;
}

void TestOrderedPool::limitsMagickThreadsWhileRunning() {
    QFETCH(int, threads);
    QFETCH(int, magickThreads);
    QFETCH(int, expected);
    const unsigned before = Imaging::MagickThreadLimit::current();
    {
        OrderedPoolOptions o = options(threads);
        o.magickThreads = magickThreads;
        OrderedPool<unsigned> pool(
            6, [](size_t) { return Imaging::MagickThreadLimit::current(); }, o);
        const QVector<unsigned> seen = takeAll(pool);
        QCOMPARE(seen.size(), 6);
        for (unsigned s : seen)
            QCOMPARE(s, expected > 0 ? unsigned(expected) : before);
    }
    // Once the pool is destroyed, the limit is back to its earlier value.
    QCOMPARE(Imaging::MagickThreadLimit::current(), before);
}

QTEST_GUILESS_MAIN(TestOrderedPool)
#include "tst_imaging_orderedpool.moc"
