// The draw engine on real database files.
#include "datastore/dbsession.h"
#include "datastore/prizestore.h"
#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/eligiblepicker.h"
#include "drawscreen/core/finishschedule.h"
#include "tests/common/testinstall.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <numeric>

using Outcome = DrawEngine::Outcome;

namespace {

// Start, roll `ticks` steps, stop.
DrawEngine::PressResult drawOne(DrawEngine& e, int ticks = 3) {
    // A start press that does not come back as Started (all drawn, capacity refused, nobody
    // eligible) is returned as it is, so callers can check why nothing was drawn. The `ticks`
    // rolling steps make sure a photo is on screen before the stop; with no step the stop gives
    // NothingShown instead.
    const auto start = e.press();
    if (start.outcome != Outcome::Started)
        return start;
    for (int i = 0; i < ticks; ++i)
        e.PickRollingPhoto();
    return e.press();
}

// An installation with `photos` photos numbered 1..photos and an engine that
// rolls exactly those.
struct Roster {
    // The installation is built before the engine because `inst` is declared before `e`, so
    // `inst.db()` already exists when the engine gets it; swapping the two fields would hand the
    // engine an unbuilt database. Photos are added after the engine exists, and the roll is
    // bounded to photo numbers 1..photos.
    explicit Roster(int photos, const QString& zjbz = QStringLiteral("N"),
                    QRandomGenerator* rng = nullptr)
        : e(inst.db(), rng) {
        inst.addPhotos(photos, zjbz);
        e.setHighestPhotoNo(photos);
    }
    // Keep this field first: the constructor's initialiser for `e` reads it.
    TestInstall inst;
    DrawEngine e;
};

} // namespace

// Each test builds its own installation, so no database state carries over from one slot to the
// next.
class TestDrawEngine : public QObject {
    Q_OBJECT
private slots:
    void prizesAreDrawnInOrderWithTheirCaptions();
    void capacityCheckRefusesAtEveryPress();
    void prizeWithoutWinnersIsPassedOver();
    void noPrizeMeansAllDrawn();
    void nobodyEligibleStopsWithAMessage();
    void stopBeforeAPhotoWasShownRecordsNothing();
    void photoThatWonMeanwhileIsNotRecordedTwice();
    void prizeRenamedDuringTheRollTakesTheWinner();
    void failedRecordLeavesNothingBehind();
    void invariantHoldsAfterEveryDraw();
    void photosAddedAfterStartUpRollToo();
    void rollingNeverRepeatsAPhoto();
    void photosPreparedAheadFollowTheRoster();
    void pickIsUniform_data();
    void pickIsUniform();
    void untargetableStopIgnoresWhatIsShown();
    void untargetableStopStoresAtThePress();
    void finishSlowsDownToItsLength_data();
    void finishSlowsDownToItsLength();
};

void TestDrawEngine::prizesAreDrawnInOrderWithTheirCaptions() {
    Roster roster(10);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 2, "电脑");
    inst.addPrize("二等奖", 1, "手机");
    // Before any press, the caption names the first prize and the place the next draw fills.
    QCOMPARE(e.startupCaption(), QStringLiteral("一等奖(1/2)"));

    auto r = e.press();
    QCOMPARE(r.outcome, Outcome::Started);
    QCOMPARE(r.caption, QStringLiteral("一等奖(1/2)"));
    const RollPhoto shown = e.PickRollingPhoto();
    r = e.press();
    QCOMPARE(r.outcome, Outcome::Recorded);
    // After a stop, the caption names the place just filled (1/2), not the next one (2/2).
    QCOMPARE(r.caption, QStringLiteral("一等奖(1/2)")); // the winner just fixed
    QCOMPARE(r.winner.tpid, shown.tpid);
    QCOMPARE(r.winner.xm, shown.xm);

    r = drawOne(e);
    QCOMPARE(r.outcome, Outcome::Recorded);
    QCOMPARE(r.caption, QStringLiteral("一等奖(2/2)"));
    r = drawOne(e);
    QCOMPARE(r.caption, QStringLiteral("二等奖(1/1)"));
    QCOMPARE(r.prize, QStringLiteral("二等奖"));
    // Once the last place of the last prize is filled, every further press stays AllDrawn and the
    // engine's state says so too.
    r = e.press();
    QCOMPARE(r.outcome, Outcome::AllDrawn);
    QCOMPARE(r.caption, QStringLiteral("全部奖项已抽完"));
    QCOMPARE(e.state(), DrawEngine::State::AllDrawn);
    QCOMPARE(e.press().outcome, Outcome::AllDrawn);

    // Both prizes are marked complete. The first record in iid order is a first-prize win, so its
    // item is the computer.
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='Y'"), 2);
    Query q = statement(inst.db());
    q.setSql("select mc, zxnr from cjjlmxb order by iid");
    q.open();
    QCOMPARE(q.rowCount(), 3);
    QCOMPARE(q.textField("zxnr"), QStringLiteral("电脑"));
}

void TestDrawEngine::capacityCheckRefusesAtEveryPress() {
    Roster roster(2);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 1);
    // One winner needed and two photos there, so the start passes the capacity check.
    QCOMPARE(e.press().outcome, Outcome::Started);
    e.PickRollingPhoto();
    // The settings program adds a prize meanwhile: the stop is refused too,
    // and the rolling goes on.
    inst.addPrize("二等奖", 5);
    // Now 1 + 5 = 6 winners are needed for two photos. The stop runs the same check and refuses,
    // writes nothing and leaves the photos rolling.
    const auto r = e.press();
    QCOMPARE(r.outcome, Outcome::CapacityFailed);
    QCOMPARE(r.message, QStringLiteral("奖项总人数大于照片人数，请增加照片人数！"));
    QVERIFY(e.isRolling());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
}

void TestDrawEngine::prizeWithoutWinnersIsPassedOver() {
    Roster roster(5);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    // Prizes with no winners are skipped on both sides, so the startup caption goes straight to
    // the one prize with a place.
    inst.addPrize("纪念奖", 0);
    inst.addPrize("一等奖", 1);
    inst.addPrize("特别奖", 0);
    QCOMPARE(e.startupCaption(), QStringLiteral("一等奖(1/1)"));
    QCOMPARE(drawOne(e).caption, QStringLiteral("一等奖(1/1)"));
    QCOMPARE(e.press().outcome, Outcome::AllDrawn);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='纪念奖'"), 0);
}

void TestDrawEngine::noPrizeMeansAllDrawn() {
    Roster roster(0); // no photos either: 0 needed, 0 there
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    // With no prize, the very first press is AllDrawn and there is no startup caption.
    QCOMPARE(e.press().outcome, Outcome::AllDrawn);
    QCOMPARE(e.startupCaption(), QString());
}

void TestDrawEngine::nobodyEligibleStopsWithAMessage() {
    Roster roster(3, "Y"); // all voided winners: still out of the draw
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 1);
    // The start press already finds that nobody can win, so no roll begins.
    const auto r = e.press();
    QCOMPARE(r.outcome, Outcome::NoEligible);
    QVERIFY(!r.message.isEmpty());
    QVERIFY(!e.isRolling());
}

void TestDrawEngine::stopBeforeAPhotoWasShownRecordsNothing() {
    Roster roster(4);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 3);
    // The first place is filled normally; the second draw below tests the stop.
    QCOMPARE(drawOne(e).outcome, Outcome::Recorded);
    // Second draw: stop pressed before the first rolling step.
    QCOMPARE(e.press().outcome, Outcome::Started);
    // NothingShown writes nothing and keeps the roll going, so the counts stay at one.
    QCOMPARE(e.press().outcome, Outcome::NothingShown);
    QVERIFY(e.isRolling());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 1);
    // After one rolling step the same draw can be stopped and recorded.
    e.PickRollingPhoto();
    QCOMPARE(e.press().outcome, Outcome::Recorded);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 2);
}

void TestDrawEngine::photoThatWonMeanwhileIsNotRecordedTwice() {
    Roster roster(3);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 2);
    QCOMPARE(e.press().outcome, Outcome::Started);
    // This photo is on screen when another connection marks it as a winner, standing for another
    // program.
    const RollPhoto shown = e.PickRollingPhoto();
    auto other = inst.openAnother();
    Query q = statement(*other);
    q.setSql("update pztpb set zjbz='Y' where tpid= :tpid");
    q.setParam("tpid", shown.tpid);
    q.execSql();
    // The stop sees the mark, records nothing, leaves the prize count at 0 and ends the roll with
    // the already-won message.
    const auto r = e.press();
    QCOMPARE(r.outcome, Outcome::RecordFailed);
    QCOMPARE(r.message, DrawEngine::kAlreadyWonMessage);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 0);
    QVERIFY(!e.isRolling());
    // The next draw goes on normally, without that photo.
    const auto next = drawOne(e, 5);
    QCOMPARE(next.outcome, Outcome::Recorded);
    QVERIFY(next.winner.tpid != shown.tpid);
}

// The stop reads the prize again: a prize renamed while the photos roll
// gets the winner under its new name.
void TestDrawEngine::prizeRenamedDuringTheRollTakesTheWinner() {
    Roster roster(3);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 2);
    QCOMPARE(e.press().outcome, Outcome::Started);
    e.PickRollingPhoto();
    auto other = inst.openAnother();
    // Another connection renames the prize while its photos roll. The stop writes the record and
    // the count under the new name.
    PrizeStore(*other).renameAndRewrite("一等奖", "特等奖", {{"特等奖", 2, "奖品"}});
    const auto r = e.press();
    QCOMPARE(r.outcome, Outcome::Recorded);
    QCOMPARE(r.prize, QStringLiteral("特等奖"));
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='特等奖'"), 1);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='特等奖'"), 1);
}

void TestDrawEngine::failedRecordLeavesNothingBehind() {
    Roster roster(3);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 1);
    // Every insert into the records table now aborts, standing for a failing write. The checks
    // below show that the winner mark, the prize count and the completion flag all stay as they
    // were, and that no winner is reported (tpid 0).
    inst.exec("create trigger fail_insert before insert on cjjlmxb "
              "begin select raise(abort, 'disk full'); end");
    const auto r = drawOne(e);
    QCOMPARE(r.outcome, Outcome::RecordFailed);
    QVERIFY(r.message.contains("disk full"));
    QCOMPARE(r.winner.tpid, 0);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 0);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='Y'"), 0);
}

void TestDrawEngine::invariantHoldsAfterEveryDraw() {
    Roster roster(60);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.exec("update pztpb set xm='同名' where tpid<=10"); // names repeat
    inst.addPrize("一等奖", 5);
    inst.addPrize("二等奖", 15);
    inst.addPrize("三等奖", 20);
    int recorded = 0;
    for (;;) {
        // The number of rolling steps cycles 1, 2, 3, 4, so stops fall at different points.
        const auto r = drawOne(e, 1 + recorded % 4);
        if (r.outcome == Outcome::AllDrawn)
            break;
        QCOMPARE(r.outcome, Outcome::Recorded);
        ++recorded;
        // After every single draw, winner marks and records are equal in number.
        QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), recorded);
        QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), recorded);
    }
    // 5 + 15 + 20 = 40 places, all fillable from 60 photos.
    QCOMPARE(recorded, 40);
    // Each winner mark has exactly one record, and counts match records.
    QCOMPARE(inst.scalar("select count(*) from pztpb p where zjbz='Y' and "
                         "(select count(*) from cjjlmxb m where m.pzpath=p.pzpath)<>1"),
             0);
    // Each prize's stored count equals the number of its records.
    QCOMPARE(inst.scalar("select count(*) from cjjlb c where yjlrs<>"
                         "(select count(*) from cjjlmxb m where m.mc=c.mc)"),
             0);
    // All three prizes end up marked complete.
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='Y'"), 3);
}

void TestDrawEngine::photosAddedAfterStartUpRollToo() {
    Roster roster(2);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 3);
    // Three needed, two photos: refused.
    QCOMPARE(e.press().outcome, Outcome::CapacityFailed);
    inst.addPhotos(5); // the capacity check counts them at once, and so does the roll
    QCOMPARE(e.press().outcome, Outcome::Started);
    QSet<qint64> rolled;
    for (int i = 0; i < 200; ++i)
        rolled << e.PickRollingPhoto().tpid;
    // The roll covers all 2 + 5 = 7 photos, so the added ones are rolled as well.
    QCOMPARE(rolled.size(), 7);
}

void TestDrawEngine::rollingNeverRepeatsAPhoto() {
    Roster roster(2);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 1);
    QCOMPARE(e.press().outcome, Outcome::Started);
    // With only two photos, the never-repeat rule means consecutive steps alternate between them.
    qint64 last = e.PickRollingPhoto().tpid;
    for (int i = 0; i < 100; ++i) {
        const qint64 now = e.PickRollingPhoto().tpid;
        QVERIFY(now != last);
        last = now;
    }
    // The look-ahead for preparing pictures is what the steps then show.
    const QVector<RollPhoto> ahead = e.upcoming(5);
    for (const RollPhoto& p : ahead)
        QCOMPARE(e.PickRollingPhoto().tpid, p.tpid);
}

void TestDrawEngine::photosPreparedAheadFollowTheRoster() {
    QRandomGenerator rng(7);
    // All ten photos start marked as winners; the next line makes only 3, 7 and 9 eligible again.
    Roster roster(10, "Y", &rng);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.exec("update pztpb set zjbz='N' where tpid in (3, 7, 9)");
    inst.addPrize("一等奖", 2);
    e.prepare(); // before Space: the first photos of the draw are picked
    QSet<qint64> ahead;
    for (const RollPhoto& p : e.upcoming(12))
        ahead << p.tpid;
    // Twelve are asked for, but only the three eligible photos appear in the preview.
    QCOMPARE(ahead, (QSet<qint64>{3, 7, 9}));
    // One of them wins meanwhile in another program: it is no longer shown.
    auto other = inst.openAnother();
    Query q = statement(*other);
    q.setSql("update pztpb set zjbz='Y' where tpid=7");
    q.execSql();
    // The start press sees that 7 has won elsewhere, so the roll shows only 3 and 9, never the
    // same one twice in a row.
    QCOMPARE(e.press().outcome, Outcome::Started);
    qint64 last = 0;
    for (int i = 0; i < 30; ++i) {
        const qint64 t = e.PickRollingPhoto().tpid;
        QVERIFY(t == 3 || t == 9);
        // `last` starts at 0, which is no photo number here, so the first step always passes.
        QVERIFY(t != last);
        last = t;
    }
    QCOMPARE(e.press().outcome, Outcome::Recorded);
    // The results are cleared elsewhere: the next draw picks from everyone.
    inst.exec("update pztpb set zjbz='N'");
    e.prepare();
    QSet<qint64> all;
    QCOMPARE(e.press().outcome, Outcome::Started);
    for (int i = 0; i < 200; ++i)
        all << e.PickRollingPhoto().tpid;
    QCOMPARE(all.size(), 10);
}

// The picker is tested both with free picks and with the previous pick excluded.
void TestDrawEngine::pickIsUniform_data() {
    QTest::addColumn<bool>("excludeLast");
    QTest::newRow("independent picks") << false;
    QTest::newRow("never the previous one") << true;
}

void TestDrawEngine::pickIsUniform() {
    QFETCH(bool, excludeLast);
    QRandomGenerator rng(20261213);
    EligiblePicker picker(&rng);
    QVector<RollPhoto> photos;
    const int n = 10;
    // Twenty photos are loaded, then the even ones are removed, which leaves the ten odd numbers
    // with gaps between them.
    for (int i = 1; i <= 2 * n; ++i)
        photos.push_back({i, QString::number(i), QString()});
    picker.reset(photos);
    for (int i = 2; i <= 2 * n; i += 2)
        picker.remove(i); // gaps, as after winners leave the set
    QCOMPARE(picker.size(), n);
    const int picks = 200000;
    QHash<qint64, int> counts;
    qint64 last = -1;
    for (int i = 0; i < picks; ++i) {
        // -1 matches no photo; when excluding, the first pick also has -1, since no pick came
        // before.
        const qint64 t = picker.pick(excludeLast ? last : -1).tpid;
        QVERIFY(t % 2 == 1);
        if (excludeLast)
            QVERIFY(t != last);
        ++counts[t];
        last = t;
    }
    double chi2 = 0;
    // 200000 picks over 10 photos gives 20000 expected each; 27.88 is the chi-squared bound for 9
    // degrees of freedom at p = 0.001.
    const double expected = double(picks) / n;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        chi2 += (it.value() - expected) * (it.value() - expected) / expected;
    QCOMPARE(counts.size(), n);
    QVERIFY2(chi2 < 27.88, qPrintable(QString("chi2 = %1 (9 df, p = 0.001)").arg(chi2)));
}

void TestDrawEngine::untargetableStopIgnoresWhatIsShown() {
    // The operator stops whenever photo X is on the screen. Over many presses
    // X wins no more often than any other: the winner's place counted from X
    // in the roster is uniform (chi-squared, 4 degrees of freedom).
    QRandomGenerator rng(4711);
    const int n = 5;
    Roster roster(n, QStringLiteral("N"), &rng);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("幸运奖", 1);
    inst.exec("pragma synchronous=off"); // many commits; their durability is not under test
    e.setUntargetableFinish(true);
    const int presses = 500;
    QVector<int> counts(n);
    for (int i = 0; i < presses; ++i) {
        // Marks and prize counts are reset on every round, so the single place can be drawn again
        // 500 times.
        inst.exec("update pztpb set zjbz='N'"); // everyone can win again
        inst.exec("update cjjlb set yjlrs=0, wcbz='N'");
        QCOMPARE(e.press().outcome, Outcome::Started);
        // Between 1 and 4 rolling steps before each stop.
        for (int t = 1 + i % 4; t > 0; --t)
            e.PickRollingPhoto();
        const qint64 shown = e.currentPhotoNo();
        const auto r = e.press();
        QCOMPARE(r.outcome, Outcome::Recorded);
        // The winner's offset from the photo shown: with n = 5, shown 4 and winner 2, it is (2 - 4
        // + 5) % 5 = 3. Offset 0 means the shown photo won.
        ++counts[int((r.winner.tpid - shown + n) % n)];
        // Ending the finish puts the real winner on screen.
        e.finishShown();
        QCOMPARE(e.currentPhotoNo(), r.winner.tpid);
    }
    double chi2 = 0;
    const double expected = double(presses) / n;
    for (int c : counts)
        chi2 += (c - expected) * (c - expected) / expected;
    // Expected 100 per offset; 18.47 is the bound for 4 degrees of freedom at p = 0.001.
    QVERIFY2(chi2 < 18.47, qPrintable(QString("chi2 = %1, X won %2 of %3 (4 df, p = 0.001)")
                                          .arg(chi2)
                                          .arg(counts[0])
                                          .arg(presses)));
}

void TestDrawEngine::untargetableStopStoresAtThePress() {
    QRandomGenerator rng(99);
    Roster roster(6, QStringLiteral("N"), &rng);
    auto& [inst, e] = roster;
    QVERIFY(inst.isValid());
    inst.addPrize("一等奖", 1);
    e.setUntargetableFinish(true);
    QCOMPARE(e.press().outcome, Outcome::Started);
    // No photo shown yet: the winner does not depend on the screen anyway.
    const auto r = e.press();
    QCOMPARE(r.outcome, Outcome::Recorded);
    // The finish length falls within the engine's bounds, and the engine is now in its finishing
    // roll.
    QVERIFY(r.finishMs >= DrawEngine::kFinishMinMs && r.finishMs <= DrawEngine::kFinishMaxMs);
    QVERIFY(e.isFinishing());
    // The winner is marked and recorded at the press, before the finish ends.
    QCOMPARE(
        inst.scalar(
            QString("select count(*) from pztpb where zjbz='Y' and tpid=%1").arg(r.winner.tpid)),
        1);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    // The slowing roll shows others; a press meanwhile changes nothing.
    for (const RollPhoto& p : e.upcoming(8))
        QVERIFY(p.tpid != r.winner.tpid);
    e.PickRollingPhoto();
    // A press during the finish returns NothingShown and adds no record.
    QCOMPARE(e.press().outcome, Outcome::NothingShown);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    // Once the finish is shown, the engine shows the winner's photo. The only place is filled, so
    // the next press is AllDrawn.
    e.finishShown();
    QCOMPARE(e.state(), DrawEngine::State::ShowingWinner);
    QCOMPARE(e.currentPhotoNo(), r.winner.tpid);
    QCOMPARE(e.press().outcome, Outcome::AllDrawn);
}

void TestDrawEngine::finishSlowsDownToItsLength_data() {
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<int>("intervalMs");
    // These rows cover fast and slow intervals and short and long finishes.
    QTest::newRow("fastest roll, shortest finish") << 2000 << 10;
    QTest::newRow("usual roll") << 3000 << 100;
    QTest::newRow("slow roll, longest finish") << 4000 << 500;
    // Even one step longer than the whole finish must still give delays that add up to the total.
    QTest::newRow("interval longer than the finish") << 2000 << 5000;
}

void TestDrawEngine::finishSlowsDownToItsLength() {
    QFETCH(int, totalMs);
    QFETCH(int, intervalMs);
    // The delays are never empty, add up exactly to the total and never get shorter, so the roll
    // only slows down.
    const QVector<int> d = FinishSchedule::delays(totalMs, intervalMs);
    QVERIFY(!d.isEmpty());
    QCOMPARE(std::accumulate(d.begin(), d.end(), 0), totalMs);
    for (int i = 1; i < d.size(); ++i)
        QVERIFY(d[i] >= d[i - 1]);
    // With fast intervals the finish must take at least five steps.
    if (intervalMs < 300)
        QVERIFY2(d.size() >= 5, "a visible slowing down, not a jump");
}

// The engine tests need no windows, only an event loop.
QTEST_GUILESS_MAIN(TestDrawEngine)
#include "tst_drawengine.moc"
