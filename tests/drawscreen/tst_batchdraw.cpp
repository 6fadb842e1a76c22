// Prizes drawn several winners at a press: the sample is uniform and without
// replacement, a batch is stored whole with an entry per winner, the last
// batch of a prize is smaller and says so, a void is drawn again with the
// next press, and a draw killed in the middle of its batches leaves whole
// batches only; and people who join while the screen is open can win.
#include "datastore/drawlogstore.h"
#include "datastore/prizestore.h"
#include "drawlog/core/drawlogcheck.h"
#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/eligiblepicker.h"
#include "drawscreen/core/winnerslist.h"
#include "tests/common/testinstall.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

// A prize of `winners`, drawn `perPress` at a press.
void addBatchPrize(TestInstall& inst, const QString& mc, int winners, int perPress) {
    QVector<PrizeDef> prizes = PrizeStore(inst.db()).definitions();
    prizes.push_back({mc, winners, QStringLiteral("奖品"), perPress});
    PrizeStore(inst.db()).rewrite(prizes);
}

// One press to start and one to stop.
DrawEngine::PressResult drawOnce(DrawEngine& e, DrawEngine::PressResult* start = nullptr) {
    const DrawEngine::PressResult s = e.press();
    if (start)
        *start = s;
    if (s.outcome != DrawEngine::Outcome::Started)
        return s;
    e.PickRollingPhoto();
    return e.press();
}

} // namespace

class TestBatchDraw : public QObject {
    Q_OBJECT
private slots:
    void everyoneIsEquallyLikely() {
        // 4,000 seeded batches of 5 from 20: each person drawn about 1,000
        // times. Chi-squared with 19 degrees of freedom stays under 43.8
        // (p = 0.001) when the draw is fair; never twice in one batch.
        QRandomGenerator rng(20261213);
        EligiblePicker picker(&rng);
        QVector<RollPhoto> people;
        for (int i = 1; i <= 20; ++i)
            people.push_back({i, QString::number(i), QString()});
        picker.reset(people);
        QVector<int> drawn(21, 0);
        constexpr int kBatches = 4000;
        for (int b = 0; b < kBatches; ++b) {
            QSet<qint64> batch;
            for (const RollPhoto& p : picker.sample(5)) {
                QVERIFY(!batch.contains(p.tpid));
                batch.insert(p.tpid);
                ++drawn[int(p.tpid)];
            }
            QCOMPARE(batch.size(), 5);
        }
        const double expected = kBatches * 5 / 20.0;
        double chi2 = 0;
        for (int i = 1; i <= 20; ++i)
            chi2 += (drawn[i] - expected) * (drawn[i] - expected) / expected;
        QVERIFY2(chi2 < 43.8, qPrintable(QString("chi-squared %1").arg(chi2)));
        QCOMPARE(picker.sample(50).size(), 20); // all of them when fewer
    }

    void batchesAreWholeDistinctAndLogged() {
        TestInstall inst;
        QVERIFY(inst.isValid());
        inst.addPhotos(30);
        addBatchPrize(inst, "参与奖", 20, 6);
        QCOMPARE(PrizeStore(inst.db()).definitions().first().perPress, 6);
        DrawEngine e(inst.db());
        e.setHighestPhotoNo(30);
        QSet<qint64> won;
        QVector<int> sizes;
        QStringList notes, captions;
        for (int press = 0; press < 4; ++press) {
            DrawEngine::PressResult start;
            const DrawEngine::PressResult r = drawOnce(e, &start);
            QCOMPARE(r.outcome, DrawEngine::Outcome::Recorded);
            sizes << int(r.winners.size());
            notes << start.note;
            captions << r.caption;
            for (const RollPhoto& w : r.winners) {
                QVERIFY2(!won.contains(w.tpid), "nobody wins twice");
                won.insert(w.tpid);
            }
        }
        QCOMPARE(sizes, (QVector<int>{6, 6, 6, 2})); // the last batch is what is left
        QCOMPARE(notes.last(), DrawEngine::fewerNote(2, true));
        QVERIFY(notes.first().isEmpty());
        QCOMPARE(captions,
                 (QStringList{"参与奖(6/20)", "参与奖(12/20)", "参与奖(18/20)", "参与奖(20/20)"}));
        QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 20);
        QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 20);
        QCOMPARE(inst.scalar("select wcbz='Y' from cjjlb"), 1);
        // The log: one entry per winner, one start per press, and it checks out.
        int starts = 0, winners = 0;
        for (const DrawLogEntry& entry : DrawLogStore(inst.db()).entries()) {
            starts += entry.event == DrawLogEvents::kStart;
            winners += entry.event == DrawLogEvents::kWinner;
        }
        QCOMPARE(starts, 4);
        QCOMPARE(winners, 20);
        QVERIFY(DrawLogCheck::run(inst.db()).ok);
        QCOMPARE(e.press().outcome, DrawEngine::Outcome::AllDrawn);
    }

    void fewerPeopleLeftThanTheBatch() {
        TestInstall inst;
        QVERIFY(inst.isValid());
        inst.addPhotos(4);
        addBatchPrize(inst, "参与奖", 3, 3);
        inst.exec("update pztpb set zjbz='Y' where tpid<=2"); // two have won elsewhere
        inst.addPrize("一等奖", 0);
        DrawEngine e(inst.db());
        e.setHighestPhotoNo(4);
        DrawEngine::PressResult start;
        const DrawEngine::PressResult r = drawOnce(e, &start);
        QCOMPARE(start.batch, 2);
        QCOMPARE(start.note, DrawEngine::fewerNote(2, false));
        QCOMPARE(r.winners.size(), 2);
    }

    void aVoidIsDrawnWithTheNextPress() {
        TestInstall inst;
        QVERIFY(inst.isValid());
        inst.addPhotos(20);
        addBatchPrize(inst, "参与奖", 10, 5);
        DrawEngine e(inst.db());
        e.setHighestPhotoNo(20);
        QCOMPARE(drawOnce(e).winners.size(), 5);
        QCOMPARE(drawOnce(e).winners.size(), 5);
        WinnersList list(inst.db());
        QVERIFY(list.voidWinner(inst.scalar("select max(iid) from cjjlmxb")));
        QVERIFY(list.hasUnfinishedPrize());
        const DrawEngine::PressResult again = drawOnce(e);
        QCOMPARE(again.winners.size(), 1); // a batch of its own size
        QCOMPARE(again.caption, QStringLiteral("参与奖(10/10)"));
        QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 10);
        QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 11); // the voided too
        QVERIFY(DrawLogCheck::run(inst.db()).ok);
    }

    void aVoidBehindTheRollNeverOverfillsAPrize() {
        // The winners list voids one of the first prize while the second's
        // batch of five rolls: the stop draws for the reopened prize, and
        // only the one place it has.
        TestInstall inst;
        QVERIFY(inst.isValid());
        inst.addPhotos(20);
        addBatchPrize(inst, "一等奖", 2, 1);
        addBatchPrize(inst, "参与奖", 10, 5);
        DrawEngine e(inst.db());
        e.setHighestPhotoNo(20);
        drawOnce(e);
        drawOnce(e);
        QCOMPARE(e.press().batch, 5);
        e.PickRollingPhoto();
        QVERIFY(WinnersList(inst.db()).voidWinner(inst.scalar("select min(iid) from cjjlmxb")));
        const DrawEngine::PressResult r = e.press();
        QCOMPARE(r.winners.size(), 1);
        QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='一等奖'"), 2);
        QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='一等奖'"), 2);
        QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='Y'"), 1);
        QVERIFY(DrawLogCheck::run(inst.db()).ok);
    }

    void peopleWhoJoinWhileTheScreenIsOpenCanWin() {
        // The screen started with three people; three more check in meanwhile.
        TestInstall inst;
        QVERIFY(inst.isValid());
        inst.addPhotos(3);
        inst.addPrize("一等奖", 6);
        DrawEngine e(inst.db());
        e.setHighestPhotoNo(3);
        e.prepare();
        auto other = inst.openAnother();
        QVERIFY(other);
        inst.addPhotos(3);
        QCOMPARE(e.press().outcome, DrawEngine::Outcome::Started);
        QCOMPARE(DrawLogStore(inst.db()).entries().last().eligible, 6);
        QSet<qint64> won;
        e.PickRollingPhoto();
        won << e.press().winner.tpid;
        for (int i = 0; i < 5; ++i)
            won << drawOnce(e).winner.tpid;
        QCOMPARE(won, (QSet<qint64>{1, 2, 3, 4, 5, 6}));
    }

    void killedBetweenBatchesLeavesWholeBatches() {
        TestInstall inst;
        QVERIFY(inst.isValid());
        inst.addPhotos(3000);
        addBatchPrize(inst, "参与奖", 2500, 50);
        QProcess sim;
        sim.start(QStringLiteral(DRAWSIM_TOOL), {inst.dir(), QStringLiteral("100")});
        QVERIFY(sim.waitForStarted());
        // Some batches in, then killed as a power cut would.
        // The check is evaluated again after it first holds: what was read
        // is kept, not read away.
        QByteArray printed;
        const auto someBatchesIn = [&] {
            printed += sim.readAllStandardOutput();
            return printed.count('\n') > 0 || inst.scalar("select count(*) from cjjlmxb") >= 120;
        };
        QTRY_VERIFY_WITH_TIMEOUT(someBatchesIn(), 60000);
        QTest::qWait(50);
        sim.kill();
        QVERIFY(sim.waitForFinished(10000));
        auto after = inst.openAnother();
        QVERIFY(after);
        const qint64 records = inst.scalar("select count(*) from cjjlmxb");
        QVERIFY(records > 0);
        QCOMPARE(records % 50, 0);
        QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), records);
        QCOMPARE(inst.scalar("select yjlrs from cjjlb"), records);
        QVERIFY(DrawLogCheck::run(inst.db()).ok);
    }
};

QTEST_GUILESS_MAIN(TestBatchDraw)
#include "tst_batchdraw.moc"
