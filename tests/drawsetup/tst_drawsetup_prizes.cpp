// Prize list changes on real database files: order, messages, validation,
// winner records and the progress each prize keeps.
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "drawlog/core/drawlogcheck.h"
#include "drawsetup/core/prizesettings.h"
#include "drawsetup/core/prizetables.h"
#include "tests/common/testinstall.h"
#include "tests/drawlog/logfixtures.h"

#include <QTest>

namespace {

// "mc:yjlrs:wcbz" of every cjjlb row in iid order.
QStringList progressRows(TestInstall& inst) {
    // Reads every column of cjjlb in iid order, so the rows come out in the order the prize tables
    // were last written.
    Query q = statement(inst.db());
    q.setSql("select * from cjjlb order by iid");
    q.open();
    QStringList rows;
    // Walks from first to eof, so an empty table gives an empty list.
    for (q.first(); !q.eof(); q.next())
        rows << QString("%1:%2:%3")
                    .arg(q.textField("mc"))
                    .arg(q.intField("yjlrs"))
                    .arg(q.textField("wcbz"));
    return rows;
}

// "mc:rs:zxnr" of every zxb row in iid order.
QStringList prizeRows(TestInstall& inst) {
    // Reads zxb the same way; the prize order tests compare its iid order with the list order.
    Query q = statement(inst.db());
    q.setSql("select * from zxb order by iid");
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << QString("%1:%2:%3")
                    .arg(q.textField("mc"))
                    .arg(q.intField("rs"))
                    .arg(q.textField("zxnr"));
    return rows;
}

// Reduces a list to its captions so that order compares as a plain QStringList.
QStringList captions(const PrizeList& list) {
    QStringList c;
    for (const PrizeEntry& e : list)
        c << e.caption;
    return c;
}

// Inserts count winner records for prize mc into cjjlmxb, with xm "员工1".."员工<count>" and pxid
// 1..count. Only cjjlmxb is written; cjjlb progress follows only after a prize-table rewrite.
void addWinners(TestInstall& inst, const QString& mc, int count) {
    for (int i = 0; i < count; ++i)
        inst.exec(
            QString("insert into cjjlmxb(mc,xm,pxid) values('%1','员工%2',%2)").arg(mc).arg(i + 1));
}

// Adds X, Y and Z, each with count "2" and goods "<mc>的奖品". add returns an empty string on
// success. Any message stops the run with qFatal, because QVERIFY cannot be used in a function
// that returns a value.
PrizeSettings threePrizes(TestInstall& inst) {
    PrizeSettings p(inst.db());
    for (const char* mc : {"X", "Y", "Z"})
        if (!p.add({mc, "2", QString("%1的奖品").arg(mc)}).isEmpty())
            qFatal("adding %s refused", mc);
    return p;
}

} // namespace

// Tests PrizeSettings and RewritePrizeTables on TestInstall databases through zxb (prizes), cjjlb
// (progress), cjjlmxb (winner records) and vanteo_prize_options. Each change is checked both in
// the in-memory list and in the stored rows.
class TestPrizes : public QObject {
    Q_OBJECT
private slots:
    void addRefusesIncompleteOrInvalidInput_data();
    void addRefusesIncompleteOrInvalidInput();
    void addRefusesAStoredName();
    void addStoresInListOrderAndIsDrawable();
    void moveZUpTwiceGivesZXY();
    void moveAtTheEdgesKeepsOrderButRewrites_data();
    void moveAtTheEdgesKeepsOrderButRewrites();
    void deleteWithoutSelectionRewrites();
    void deleteRemovesOnlyItsWinnerRecords();
    void editKeepsEachPrizesProgress();
    void changeInPlace_data();
    void changeInPlace();
    void renamedPrizeKeepsItsWinnersInTheLog();
    void rewriteChecksEveryCountFirst();
    void failedRewriteLeavesTablesAndList();
    void loadReadsStoredOrder();
    void winnersPerPressIsKeptWithItsPrize();
};

// The rows fix the check order: empty name, then empty count, then empty goods, and only then
// count validity, so "x" with no goods reports kGoodsEmpty. A count must be plain digits up to
// 100000; a sign, a blank, text, 100001, 2147483648 and 11 digits are all kCountInvalid.
void TestPrizes::addRefusesIncompleteOrInvalidInput_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty: name first") << ""
                                           << ""
                                           << "" << PrizeTexts::kNameEmpty;
    QTest::newRow("no count") << "一等奖"
                              << ""
                              << "" << PrizeTexts::kCountEmpty;
    QTest::newRow("no goods") << "一等奖"
                              << "3"
                              << "" << PrizeTexts::kGoodsEmpty;
    QTest::newRow("empty goods before bad count") << "一等奖"
                                                  << "x"
                                                  << "" << PrizeTexts::kGoodsEmpty;
    QTest::newRow("too many digits") << "一等奖"
                                     << "99999999999"
                                     << "电视" << PrizeTexts::kCountInvalid;
    QTest::newRow("past 100000") << "一等奖"
                                 << "100001"
                                 << "电视" << PrizeTexts::kCountInvalid;
    QTest::newRow("just past 32 bits") << "一等奖"
                                       << "2147483648"
                                       << "电视" << PrizeTexts::kCountInvalid;
    QTest::newRow("pasted text") << "一等奖"
                                 << "3人"
                                 << "电视" << PrizeTexts::kCountInvalid;
    QTest::newRow("pasted sign") << "一等奖"
                                 << "-3"
                                 << "电视" << PrizeTexts::kCountInvalid;
    QTest::newRow("pasted blank") << "一等奖"
                                  << " 3"
                                  << "电视" << PrizeTexts::kCountInvalid;
}

// Starts from one stored prize, so a refusal must leave the list at one entry and both tables
// unchanged. A rewrite would give new iids, as the edge move tests show, so max(iid) still being 1
// proves that no rewrite happened.
void TestPrizes::addRefusesIncompleteOrInvalidInput() {
    QFETCH(QString, name);
    QFETCH(QString, count);
    QFETCH(QString, goods);
    QFETCH(QString, message);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPrize("旧奖", 1, "杯子");
    PrizeSettings p(inst.db());
    p.load();
    const QStringList before = progressRows(inst);
    QCOMPARE(p.add({name, count, goods}), message);
    QCOMPARE(p.list().size(), 1);
    QCOMPARE(prizeRows(inst), QStringList{"旧奖:1:杯子"});
    QCOMPARE(progressRows(inst), before);
    QCOMPARE(inst.scalar("select max(iid) from zxb"), 1); // not even rewritten
}

// A name already in the list is refused with kDuplicate, and the list, the rows and the largest
// zxb iid all stay as they were.
void TestPrizes::addRefusesAStoredName() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    const qint64 lastIid = inst.scalar("select max(iid) from zxb");
    QCOMPARE(p.add({"Y", "9", "别的"}), PrizeTexts::kDuplicate);
    QCOMPARE(captions(p.list()), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(prizeRows(inst), (QStringList{"X:2:X的奖品", "Y:2:Y的奖品", "Z:2:Z的奖品"}));
    QCOMPARE(inst.scalar("select max(iid) from zxb"), lastIid);
}

// 100000 is the largest accepted count and 0 is accepted too. The rows follow add order, and each
// added prize gets a cjjlb row with 0 drawn and 'N'.
void TestPrizes::addStoresInListOrderAndIsDrawable() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p(inst.db());
    QCOMPARE(p.add({"特等奖", "100000", "汽车"}), QString());
    QCOMPARE(p.add({"参与奖", "0", "纪念品"}), QString());
    QCOMPARE(prizeRows(inst), (QStringList{"特等奖:100000:汽车", "参与奖:0:纪念品"}));
    // Nothing drawn yet; the draw passes over the prize of no winners, and
    // the organiser is told so when it is added.
    QCOMPARE(progressRows(inst), (QStringList{"特等奖:0:N", "参与奖:0:N"}));
    // warningFor is static and works on the entry alone: only a count of 0 yields kNoWinners,
    // while 100000 yields nothing.
    QCOMPARE(PrizeSettings::warningFor({"参与奖", "0", "纪念品"}), PrizeTexts::kNoWinners);
    QCOMPARE(PrizeSettings::warningFor({"特等奖", "100000", "汽车"}), QString());
}

// move returns the row the moved entry now has: 2 becomes 1, then 1 becomes 0. The list, zxb and
// cjjlb all end Z, X, Y.
void TestPrizes::moveZUpTwiceGivesZXY() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    int row = p.move(2, MoveDirection::Up);
    QCOMPARE(row, 1);
    row = p.move(row, MoveDirection::Up); // the moved entry stays selected
    QCOMPARE(row, 0);
    QCOMPARE(captions(p.list()), (QStringList{"Z", "X", "Y"}));
    QCOMPARE(prizeRows(inst), (QStringList{"Z:2:Z的奖品", "X:2:X的奖品", "Y:2:Y的奖品"}));
    QCOMPARE(progressRows(inst), (QStringList{"Z:0:N", "X:0:N", "Y:0:N"}));
}

void TestPrizes::moveAtTheEdgesKeepsOrderButRewrites_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::newRow("first up") << 0 << true;
    QTest::newRow("last down") << 2 << false;
    QTest::newRow("nothing selected") << -1 << true;
}

// At the edges and with no selection, move returns the row it was given and keeps the order. The
// tables are still rewritten: the smallest cjjlb iid now follows the largest from before.
void TestPrizes::moveAtTheEdgesKeepsOrderButRewrites() {
    QFETCH(int, row);
    QFETCH(bool, up);
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    const qint64 lastIid = inst.scalar("select max(iid) from cjjlb");
    QCOMPARE(p.move(row, up ? MoveDirection::Up : MoveDirection::Down), row);
    QCOMPARE(captions(p.list()), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(prizeRows(inst), (QStringList{"X:2:X的奖品", "Y:2:Y的奖品", "Z:2:Z的奖品"}));
    QCOMPARE(inst.scalar("select min(iid) from cjjlb"), lastIid + 1);
}

// remove(-1) removes nothing but still rewrites zxb (new iids), and X's winner record stays.
void TestPrizes::deleteWithoutSelectionRewrites() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    addWinners(inst, "X", 1);
    const qint64 lastIid = inst.scalar("select max(iid) from zxb");
    p.remove(-1);
    QCOMPARE(captions(p.list()), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(inst.scalar("select min(iid) from zxb"), lastIid + 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
}

// Removing Y takes only Y's two records. X's one record, added after threePrizes, now shows in its
// progress as 1:N because the rewrite recounts the records.
void TestPrizes::deleteRemovesOnlyItsWinnerRecords() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    addWinners(inst, "X", 1);
    addWinners(inst, "Y", 2);
    p.remove(1);
    QCOMPARE(captions(p.list()), (QStringList{"X", "Z"}));
    QCOMPARE(prizeRows(inst), (QStringList{"X:2:X的奖品", "Z:2:Z的奖品"}));
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='Y'"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='X'"), 1);
    QCOMPARE(progressRows(inst), (QStringList{"X:1:N", "Z:0:N"}));
}

// Progress must follow each prize through a move, an add and a remove, whatever its position.
void TestPrizes::editKeepsEachPrizesProgress() {
    // In the middle of an event: X is drawn completely, Y half, Z not at all.
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    addWinners(inst, "X", 2);
    addWinners(inst, "Y", 1);
    inst.exec("update cjjlb set yjlrs=2, wcbz='Y' where mc='X'");
    inst.exec("update cjjlb set yjlrs=1 where mc='Y'");
    inst.addPhotos(4, "Y");

    p.move(2, MoveDirection::Up); // X, Z, Y
    // X keeps 2 of 2 and 'Y', and Y keeps 1 of 2, even though both changed place.
    QCOMPARE(progressRows(inst), (QStringList{"X:2:Y", "Z:0:N", "Y:1:N"}));
    QCOMPARE(p.add({"W", "1", "奖金"}), QString());
    QCOMPARE(progressRows(inst), (QStringList{"X:2:Y", "Z:0:N", "Y:1:N", "W:0:N"}));
    p.remove(0); // X goes with its records; the others keep theirs
    QCOMPARE(progressRows(inst), (QStringList{"Z:0:N", "Y:1:N", "W:0:N"}));
    // The one record left is Y's.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    // The four photos added with "Y" stay marked after the remove.
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 4); // marks stay
}

// After the setup, Y has one winner of two. Raising the count keeps Y:1:N, and lowering it to 1
// marks Y finished. A rename carries the place and the record to the new name. Another prize's
// name, count 100001 and row -1 are refused and change nothing.
void TestPrizes::changeInPlace_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("progress"); // after the change
    QTest::addColumn<int>("recordsOfNewName");
    // Y has one winner of two.
    QTest::newRow("more winners") << 1 << "Y"
                                  << "5" << QString() << QStringList{"X:0:N", "Y:1:N", "Z:0:N"}
                                  << 1;
    QTest::newRow("fewer winners finishes it")
        << 1 << "Y"
        << "1" << QString() << QStringList{"X:0:N", "Y:1:Y", "Z:0:N"} << 1;
    QTest::newRow("renamed keeps place and winners")
        << 1 << "特等奖"
        << "2" << QString() << QStringList{"X:0:N", "特等奖:1:N", "Z:0:N"} << 1;
    QTest::newRow("name of another prize")
        << 1 << "Z"
        << "2" << PrizeTexts::kDuplicate << QStringList{"X:0:N", "Y:1:N", "Z:0:N"} << 0;
    QTest::newRow("count out of range")
        << 1 << "Y"
        << "100001" << PrizeTexts::kCountInvalid << QStringList{"X:0:N", "Y:1:N", "Z:0:N"} << 1;
    QTest::newRow("nothing selected")
        << -1 << "Y"
        << "2" << PrizeTexts::kNoneSelected << QStringList{"X:0:N", "Y:1:N", "Z:0:N"} << 1;
}

// Each case checks that the progress, the list and the records end up consistent: the in-memory
// list matches LoadPrizeList, and the record total stays 1.
void TestPrizes::changeInPlace() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, count);
    QFETCH(QString, refused);
    QFETCH(QStringList, progress);
    QFETCH(int, recordsOfNewName);
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    // addWinners writes only cjjlmxb; without the following edge move cjjlb would still show Y:0:N
    // before the update.
    addWinners(inst, "Y", 1);
    p.move(0, MoveDirection::Up); // rewrites the progress from the records

    QCOMPARE(p.update(row, {name, count, "新奖品"}), refused);
    QCOMPARE(progressRows(inst), progress);
    QCOMPARE(captions(p.list()), captions(LoadPrizeList(inst.db())));
    // For the refused rename to Z this counts Z's records, 0, since Y's record keeps the name Y.
    QCOMPARE(inst.scalar(QString("select count(*) from cjjlmxb where mc='%1'").arg(name)),
             recordsOfNewName);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
}

// After three draws 一等奖 has 2 of 2 and 二等奖 has 1 of 3. Renaming row 1 to 幸运奖 with the same count
// must keep 1 of 3, pass DrawLogCheck, and let the next draw add a second 幸运奖 record.
void TestPrizes::renamedPrizeKeepsItsWinnersInTheLog() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    LogFixtures::prepare(inst, 10, {{"一等奖", 2, "电脑"}, {"二等奖", 3, "手机"}});
    QCOMPARE(LogFixtures::draw(inst.db(), 3).size(), 3); // 一等奖 done, 二等奖 1 of 3
    PrizeSettings p(inst.db());
    p.load();
    QCOMPARE(p.update(1, {"幸运奖", "3", "手机"}), QString());
    QCOMPARE(progressRows(inst), (QStringList{"一等奖:2:Y", "幸运奖:1:N"}));
    const DrawLogReport r = DrawLogCheck::run(inst.db());
    QVERIFY2(r.ok, qPrintable(r.problem));
    // The next draw goes on with the renamed prize.
    QCOMPARE(LogFixtures::draw(inst.db(), 1).size(), 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='幸运奖'"), 2);
    QVERIFY(DrawLogCheck::run(inst.db()).ok);
}

// B's count 4294967296 does not fit 32 bits. The DbError carrying kCountInvalid comes before
// anything is written, even though valid A comes first, so zxb and cjjlb keep the three earlier
// rows.
void TestPrizes::rewriteChecksEveryCountFirst() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    threePrizes(inst);
    const QStringList before = prizeRows(inst);
    const PrizeList list{{"A", "1", "a"}, {"B", "4294967296", "b"}};
    try {
        RewritePrizeTables(inst.db(), list);
        QFAIL("a count past 32 bits was written");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), PrizeTexts::kCountInvalid);
    }
    QCOMPARE(prizeRows(inst), before);
    QCOMPARE(progressRows(inst).size(), 3);
}

// The trigger aborts the insert of Z's cjjlb row, so a rewrite fails partway through. After the
// DbError from remove(1), the list, zxb, cjjlb, the largest iid and Y's record are all as before.
// A failing move also leaves the list and zxb unchanged.
void TestPrizes::failedRewriteLeavesTablesAndList() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p = threePrizes(inst);
    addWinners(inst, "Y", 1);
    inst.exec("create trigger refuse before insert on cjjlb when new.mc='Z' "
              "begin select raise(abort, 'disk full'); end");
    const QStringList prizes = prizeRows(inst);
    const QStringList progress = progressRows(inst);
    const qint64 lastIid = inst.scalar("select max(iid) from zxb");
    QVERIFY_THROWS_EXCEPTION(DbError, p.remove(1));
    QCOMPARE(captions(p.list()), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(prizeRows(inst), prizes);
    QCOMPARE(progressRows(inst), progress);
    QCOMPARE(inst.scalar("select max(iid) from zxb"), lastIid);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='Y'"), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, p.move(0, MoveDirection::Down));
    QCOMPARE(captions(p.list()), (QStringList{"X", "Y", "Z"}));
    QCOMPARE(prizeRows(inst), prizes);
}

// load keeps the stored order (三等奖 added first stays first), not the order of the names.
void TestPrizes::loadReadsStoredOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPrize("三等奖", 10, "台灯");
    inst.addPrize("一等奖", 1, "电脑");
    PrizeSettings p(inst.db());
    p.load();
    QCOMPARE(p.list(), (PrizeList{{"三等奖", "10", "台灯"}, {"一等奖", "1", "电脑"}}));
    // Closing the connection makes the next load fail.
    inst.db().connection.close();
    p.load(); // a failing load is swallowed and leaves an empty list
    QVERIFY(p.list().isEmpty());
}

// The fourth field is the winners per press. Both 0 and 51 give kPerPressRange, and 5 for a prize
// of 3 gives kPerPressOverCount. An omitted value reads back as 1 and stores no row, so only 参与奖's
// 20 is stored.
void TestPrizes::winnersPerPressIsKeptWithItsPrize() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    PrizeSettings p(inst.db());
    // 1 to 50, never more than the prize's number of winners.
    QCOMPARE(p.add({"参与奖", "200", "纪念品", 51}), PrizeTexts::kPerPressRange);
    QCOMPARE(p.add({"参与奖", "200", "纪念品", 0}), PrizeTexts::kPerPressRange);
    QCOMPARE(p.add({"三等奖", "3", "耳机", 5}), PrizeTexts::kPerPressOverCount);
    QCOMPARE(p.add({"一等奖", "1", "电脑"}), QString());
    QCOMPARE(p.add({"参与奖", "200", "纪念品", 20}), QString());
    QCOMPARE(inst.scalar("select per_press from vanteo_prize_options where mc='参与奖'"), 20);
    QCOMPARE(inst.scalar("select count(*) from vanteo_prize_options"), 1); // 1 needs no row
    // Moved, it keeps its setting; read again, the list has it.
    p.move(1, MoveDirection::Up);
    PrizeSettings again(inst.db());
    again.load();
    QCOMPARE(again.list().first().perPress, 20);
    QCOMPARE(again.list().last().perPress, 1);
    // Deleted, its row goes with it.
    again.remove(0);
    QCOMPARE(inst.scalar("select count(*) from vanteo_prize_options"), 0);
}

QTEST_GUILESS_MAIN(TestPrizes)
#include "tst_drawsetup_prizes.moc"
