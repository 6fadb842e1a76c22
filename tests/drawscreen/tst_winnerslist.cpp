// The winners list's work on real database files: filter, renumbering, void
// and clear.
#include "datastore/dberror.h"
#include "datastore/dbsession.h"
#include "datastore/transaction.h"
#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/winnerslist.h"
#include "tests/common/testinstall.h"

#include <QTest>

namespace {

// Draws `count` winners through the engine, as the draw screen does.
void draw(TestInstall& inst, int count) {
    // Each of count cycles must see Started and then Recorded. A failed check returns only from
    // this helper, not from the calling test.
    DrawEngine e(inst.db());
    e.setHighestPhotoNo(inst.scalar("select max(tpid) from pztpb"));
    for (int i = 0; i < count; ++i) {
        QCOMPARE(e.press().outcome, DrawEngine::Outcome::Started);
        e.PickRollingPhoto();
        QCOMPARE(e.press().outcome, DrawEngine::Outcome::Recorded);
    }
}

qint64 iidOf(TestInstall& inst, const QString& mc) {
    // Returns whatever inst.scalar gives for the iid query on prize mc.
    return inst.scalar(QString("select iid from cjjlmxb where mc='%1'").arg(mc));
}

// Lists every pxid in iid order, joined by commas, with a NULL shown as "-", for example "1,2,-".
// An optional where clause is placed before the order by.
QString pxids(TestInstall& inst, const QString& where = QString()) {
    Query q = statement(inst.db());
    q.setSql("select pxid from cjjlmxb " + where + " order by iid");
    q.open();
    QStringList out;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QVariant v = q.value(r, 0);
        out << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    q.close();
    return out.join(',');
}

// Two photos with the same name: the first prize's winner and the second's.
void sameNameInTwoPrizes(TestInstall& inst) {
    // Both photos get one name and each prize takes one winner, so the two draws give two records
    // with the same name.
    inst.addPhotos(2);
    inst.exec("update pztpb set xm='张伟'");
    inst.addPrize("一等奖", 1, "电脑");
    inst.addPrize("二等奖", 1, "手机");
    draw(inst, 2);
}

} // namespace

class TestWinnersList : public QObject {
    Q_OBJECT
private slots:
    void voidTakesOnlyTheChosenRecord();
    void voidReopensAFinishedPrize();
    void voidOfARecordAlreadyGoneChangesNothing();
    void voidIsAllOrNothing();
    void clearPutsEverythingBack();
    void clearIsAllOrNothing();
    void storedNumbersFollowTheDrawingOrder();
    void showingTheListWritesNothing();
    void filterListsEveryPrizeWithWinnersOnce();
    void showOpensTheFilteredRowsInDisplayOrder();
};

// Voiding the second prize's record leaves the namesake in the first prize. Only the second
// prize's yjlrs and wcbz change.
void TestWinnersList::voidTakesOnlyTheChosenRecord() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    sameNameInTwoPrizes(inst);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where xm='张伟'"), 2);

    WinnersList list(inst.db());
    QVERIFY(list.voidWinner(iidOf(inst, "二等奖")));

    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb where mc='一等奖'"), 1);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='一等奖'"), 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where mc='一等奖' and wcbz='Y'"), 1);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='二等奖'"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where mc='二等奖' and wcbz='N'"), 1);
    // Both photos stay out of the draw.
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 2);
}

// Six photos and four winners leave exactly two photos free. The redrawn winner must be one of
// those two, which are the lowest and highest free tpid.
void TestWinnersList::voidReopensAFinishedPrize() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(6);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 2);
    draw(inst, 4);
    WinnersList list(inst.db());
    QVERIFY(!list.hasUnfinishedPrize());
    DrawEngine e(inst.db());
    e.setHighestPhotoNo(6);
    // An empty startup caption means every prize was finished before the void.
    QCOMPARE(e.startupCaption(), QString());

    Query q = statement(inst.db());
    q.setSql("select iid from cjjlmxb where mc='一等奖' order by iid");
    q.open();
    const qint64 second = q.value(1, 0).toLongLong();
    q.close();
    QVERIFY(list.voidWinner(second));

    QVERIFY(list.hasUnfinishedPrize());
    // After the void, the first prize is unfinished again and the engine resumes at its second
    // place.
    QCOMPARE(e.startupCaption(), QStringLiteral("一等奖(2/2)"));
    // The voided person cannot win again: the prize goes to a new photo.
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 4);
    const qint64 lowFree = inst.scalar("select min(tpid) from pztpb where zjbz='N'");
    const qint64 highFree = inst.scalar("select max(tpid) from pztpb where zjbz='N'");
    QCOMPARE(e.press().outcome, DrawEngine::Outcome::Started);
    e.PickRollingPhoto();
    const DrawEngine::PressResult r = e.press();
    QCOMPARE(r.outcome, DrawEngine::Outcome::Recorded);
    QVERIFY(r.winner.tpid == lowFree || r.winner.tpid == highFree);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='一等奖'"), 2);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='Y'"), 2);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 5);
}

// A second void of the same iid returns false and leaves yjlrs at its value after the first void.
void TestWinnersList::voidOfARecordAlreadyGoneChangesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    sameNameInTwoPrizes(inst);
    WinnersList list(inst.db());
    const qint64 iid = iidOf(inst, "一等奖");
    QVERIFY(list.voidWinner(iid));
    QVERIFY(!list.voidWinner(iid)); // a second void of the same row
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='一等奖'"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
}

// A trigger aborts the delete. The exception must leave both records, yjlrs and both Y marks as
// they were, so the earlier steps roll back with it.
void TestWinnersList::voidIsAllOrNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    sameNameInTwoPrizes(inst);
    // The delete, the void's last statement, fails.
    inst.exec(
        "create trigger keep before delete on cjjlmxb begin select raise(abort, 'kept'); end");
    WinnersList list(inst.db());
    QVERIFY_THROWS_EXCEPTION(DbError, list.voidWinner(iidOf(inst, "一等奖")));
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 2);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb where mc='一等奖'"), 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='Y'"), 2);
}

// Clear empties the records, zeroes yjlrs, reopens both prizes and frees both photos, so two more
// draws succeed.
void TestWinnersList::clearPutsEverythingBack() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    sameNameInTwoPrizes(inst);
    WinnersList(inst.db()).clearAll();
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    QCOMPARE(inst.scalar("select sum(yjlrs) from cjjlb"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='N'"), 2);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='N'"), 2);
    // The same program draws again from scratch.
    draw(inst, 2);
}

// A trigger aborts the roster update. The throw leaves both records and the yjlrs sum of 2
// unchanged.
void TestWinnersList::clearIsAllOrNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    sameNameInTwoPrizes(inst);
    // The clear's last statement, on the roster, fails.
    inst.exec("create trigger keep before update on pztpb begin select raise(abort, 'kept'); end");
    QVERIFY_THROWS_EXCEPTION(DbError, WinnersList(inst.db()).clearAll());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 2);
    QCOMPARE(inst.scalar("select sum(yjlrs) from cjjlb"), 2);
}

// Stored pxid follows iid order. After one first-prize record is voided, the remaining four are
// renumbered 1 to 4, and the next draw gets 5.
void TestWinnersList::storedNumbersFollowTheDrawingOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(8);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 3);
    draw(inst, 5);
    QCOMPARE(pxids(inst), QStringLiteral("1,2,3,4,5"));
    WinnersList list(inst.db());
    QVERIFY(list.voidWinner(iidOf(inst, "一等奖")));
    QCOMPARE(pxids(inst), QStringLiteral("1,2,3,4"));
    draw(inst, 1);
    QCOMPARE(pxids(inst), QStringLiteral("1,2,3,4,5"));
}

// Stored numbers are scrambled to 100-iid and a second connection holds a write transaction.
// Showing either filter must still return rows and leave every stored pxid unchanged.
void TestWinnersList::showingTheListWritesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(8);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 3);
    draw(inst, 5);
    inst.exec("update cjjlmxb set pxid=100-iid"); // numbers of an older version
    const QString before = pxids(inst);
    // Another program holds the write lock: the list still reads.
    auto other = inst.openAnother();
    QVERIFY(other);
    Transaction held(other->connection);
    WinnersList list(inst.db());
    for (const QString& filter : {QStringLiteral("所有"), QStringLiteral("二等奖")})
        QVERIFY(!list.show(filter).isEmpty());
    // The other connection's transaction is committed before pxid is read back.
    held.commit();
    QCOMPARE(pxids(inst), before);
}

// With no records, only all is listed. After three draws (1 + 2), the third prize, still without
// winners, stays out of the list.
void TestWinnersList::filterListsEveryPrizeWithWinnersOnce() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(8);
    inst.addPrize("一等奖", 1);
    inst.addPrize("二等奖", 2);
    inst.addPrize("三等奖", 3);
    WinnersList list(inst.db());
    QCOMPARE(list.prizeFilters(), QStringList{"所有"});
    draw(inst, 3);
    QCOMPARE(list.prizeFilters(), (QStringList{"所有", "一等奖", "二等奖"}));
    // The first prize's only record voided and drawn again: it is the newest
    // record now, and still listed first, as the prizes are drawn.
    QVERIFY(list.voidWinner(iidOf(inst, "一等奖")));
    draw(inst, 1);
    // The newest record by iid now belongs to the first prize, yet that prize is still listed
    // before the second.
    QCOMPARE(inst.scalar("select mc='一等奖' from cjjlmxb order by iid desc limit 1"), 1);
    QCOMPARE(list.prizeFilters(), (QStringList{"所有", "一等奖", "二等奖"}));
}

// Stored pxid is set to 100-iid, so its order runs against iid. show must still number its rows 1
// upward, and with all it returns them in rising iid.
void TestWinnersList::showOpensTheFilteredRowsInDisplayOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(8);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 3);
    draw(inst, 5);
    // Older numbers in reverse must not decide the order.
    inst.exec("update cjjlmxb set pxid=100-iid");
    WinnersList list(inst.db());
    QVector<WinnerRow> rows = list.show("二等奖");
    QCOMPARE(rows.size(), 3);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].mc, QStringLiteral("二等奖"));
        QCOMPARE(rows[i].pxid, i + 1);
    }
    rows = list.show("所有");
    QCOMPARE(rows.size(), 5);
    qint64 lastIid = 0;
    for (int i = 0; i < rows.size(); ++i) {
        QVERIFY(rows[i].iid > lastIid);
        lastIid = rows[i].iid;
        QCOMPARE(rows[i].pxid, i + 1);
    }
}

QTEST_GUILESS_MAIN(TestWinnersList)
#include "tst_winnerslist.moc"
