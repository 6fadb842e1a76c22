// The typed stores on real database files: what each reads back after it
// wrote, the rules they own (one stretch rule, "Y" only, won photos stay
// out), and transactions that nest without losing the outer work.
#include "datastore/dberror.h"
#include "datastore/lookstore.h"
#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/schema.h"
#include "datastore/settingsstore.h"
#include "datastore/transaction.h"
#include "datastore/winnerstore.h"
#include "tests/common/testinstall.h"

#include <QtTest>

// Each slot works on a TestInstall of its own; openAnother gives a second session on the same
// file, which the tests use to show that values reached the file rather than only the session that
// wrote them.
class TestStores : public QObject {
    Q_OBJECT

private slots:
    void innerTransactionTakesBackOnlyItsOwnPart();
    void outerRollbackTakesBackCommittedInnerWork();
    void lookRoundTrip();
    void stretchRule_data();
    void stretchRule();
    void lookOutOfRangeNumbersAreHeld();
    void noLookRowReadsAsNothing();
    void optionsRoundTripAndOnlyYCounts();
    void rebaseFlag();
    void recordFinishesThePrizeAtItsCount();
    void recordRefusesAPhotoThatWonMeanwhile();
    void recordRefusesAPrizeRenamedMeanwhile();
    void listNumbersInDrawOrderPerPrize();
    void voidTakesExactlyOneRecord();
    void resetClearsEveryResult();
    void eligibleSkipsWinnersDuplicatesAndNumbersBeyond();
    void currentPrizeFollowsDrawingOrder();
    void playlistAppendsInPlayOrderAndDeletesByName();
    void backgroundAndWinnerSound();
    void settingsRoundTripAndFallbacks();
    void olderDatabaseGainsOwnTablesOnOpen();
    void theMdbAloneHoldsEveryCommit();
    void olderWalDatabaseMovesToTheRollbackJournal();
};

// The inner transaction, left without commit, takes back only the two photos added inside it,
// while the outer commit still keeps its one photo.
void TestStores::innerTransactionTakesBackOnlyItsOwnPart() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    {
        Transaction outer(inst.db());
        inst.addPhotos(1);
        {
            Transaction inner(inst.db());
            inst.addPhotos(2);
        } // left without commit
        outer.commit();
    }
    QCOMPARE(RosterStore(inst.db()).count(), 1);
}

void TestStores::outerRollbackTakesBackCommittedInnerWork() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    {
        Transaction outer(inst.db());
        RosterStore(inst.db()).deleteLast(); // commits its own savepoint
        QCOMPARE(RosterStore(inst.db()).count(), 2);
    }
    // Leaving outer without commit takes back the inner deletion as well, although its savepoint
    // committed, so all three photos are back.
    QCOMPARE(RosterStore(inst.db()).count(), 3);
}

void TestStores::lookRoundTrip() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    Look l;
    l.ztdx = 52;
    l.ztlx = QStringLiteral("Noto Sans CJK SC");
    l.ztys = 15;
    // Quotes of both kinds in the title must come back unchanged.
    l.btmc = QStringLiteral("年终抽奖 'quoted' \"title\"");
    l.leftr = -20;
    l.topr = 7;
    l.zpleft = 1;
    l.zptop = 2;
    l.zpcd = 3;
    l.zpkd = 4;
    l.stretch = false;
    l.zppath = QStringLiteral("/x/frame.jpg");
    LookStore(inst.db()).save(l);
    // Reading through a second session shows the values reached the file.
    auto other = inst.openAnother();
    const std::optional<Look> back = LookStore(*other).load();
    QVERIFY(back);
    QCOMPARE(back->ztdx, 52);
    QCOMPARE(back->ztlx, l.ztlx);
    QCOMPARE(back->ztys, 15);
    QCOMPARE(back->btmc, l.btmc);
    QCOMPARE(back->leftr, -20);
    QCOMPARE(back->topr, 7);
    QCOMPARE(QList<int>({back->zpleft, back->zptop, back->zpcd, back->zpkd}),
             QList<int>({1, 2, 3, 4}));
    QCOMPARE(back->stretch, false);
    QCOMPARE(back->zppath, l.zppath);
}

// Only 0 in sflx keeps the size; every other value, negative ones included, reads as stretch.
void TestStores::stretchRule_data() {
    QTest::addColumn<int>("sflx");
    QTest::addColumn<bool>("stretch");
    QTest::newRow("0 keeps the size") << 0 << false;
    QTest::newRow("1 stretches") << 1 << true;
    QTest::newRow("2 stretches too") << 2 << true;
    QTest::newRow("-1 stretches too") << -1 << true;
}

void TestStores::stretchRule() {
    QFETCH(int, sflx);
    QFETCH(bool, stretch);
    TestInstall inst;
    QVERIFY(inst.isValid());
    // The raw column is written directly, bypassing LookStore::save, so the load sees exactly this
    // number.
    inst.exec(QStringLiteral("update ztb set sflx=%1").arg(sflx));
    QCOMPARE(LookStore(inst.db()).load()->stretch, stretch);
}

void TestStores::lookOutOfRangeNumbersAreHeld() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Both numbers lie beyond the int range of ±2147483647; the load clamps them to the int limits
    // instead of wrapping them.
    inst.exec("update ztb set leftr=99999999999, topr=-99999999999");
    const Look l = *LookStore(inst.db()).load();
    QCOMPARE(l.leftr, std::numeric_limits<int>::max());
    QCOMPARE(l.topr, std::numeric_limits<int>::min());
}

void TestStores::noLookRowReadsAsNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // With both tables emptied, each load returns an empty optional rather than defaults.
    inst.exec("delete from ztb");
    inst.exec("delete from qtcsb");
    QVERIFY(!LookStore(inst.db()).load());
    QVERIFY(!OptionsStore(inst.db()).load());
}

void TestStores::optionsRoundTripAndOnlyYCounts() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // The fields go in the order cjjg, gdjg, playBackground, playWinnerSound, as the checks below
    // read them back.
    OptionsStore(inst.db()).save({12, 40, true, false});
    DrawTiming t = *OptionsStore(inst.db()).load();
    QCOMPARE(t.cjjg, 12);
    QCOMPARE(t.gdjg, 40);
    QVERIFY(t.playBackground);
    QVERIFY(!t.playWinnerSound);
    // Lower-case 'y' and 'Y' with a trailing space both read as off: only an exact 'Y' turns a
    // sound on.
    inst.exec("update qtcsb set sfbfback='y', sfbfzj='Y '");
    t = *OptionsStore(inst.db()).load();
    QVERIFY(!t.playBackground);
    QVERIFY(!t.playWinnerSound);
}

void TestStores::rebaseFlag() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // A fresh installation is due a rebase; setRebased clears that by writing 1 to qtcsb.one.
    QVERIFY(OptionsStore(inst.db()).rebaseDue());
    OptionsStore(inst.db()).setRebased();
    QVERIFY(!OptionsStore(inst.db()).rebaseDue());
    QCOMPARE(inst.scalar("select one from qtcsb"), 1);
}

void TestStores::recordFinishesThePrizeAtItsCount() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    // The prize gets a count of 2, so it stays unfinished after one winner, finishes at the second
    // and ends with yjlrs at 2.
    inst.addPrize("一等奖", 2, "电脑");
    WinnerStore winners(inst.db());
    const PrizeDraw prize{"一等奖", 2, "电脑"};
    PhotoRef who;
    // record fills who with the drawn number and the participant's name.
    QCOMPARE(winners.record(prize, 3, &who), WinnerStore::Recorded::Stored);
    QCOMPARE(who.tpid, 3);
    QCOMPARE(who.xm, QStringLiteral("员工3"));
    QVERIFY(PrizeStore(inst.db()).hasUnfinished());
    QCOMPARE(winners.record(prize, 1, &who), WinnerStore::Recorded::Stored);
    QVERIFY(!PrizeStore(inst.db()).hasUnfinished());
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 2);
    const QVector<WinnerRow> rows = winners.list();
    QCOMPARE(rows.size(), 2);
    // The list puts the first recorded winner first and carries the prize's zxnr onto each row.
    QCOMPARE(rows[0].xm, QStringLiteral("员工3"));
    QCOMPARE(rows[0].zxnr, QStringLiteral("电脑"));
}

void TestStores::recordRefusesAPhotoThatWonMeanwhile() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    inst.addPrize("一等奖", 2);
    inst.exec("update pztpb set zjbz='Y' where tpid=2"); // the other program drew it
    PhotoRef who;
    // record re-reads the photo before writing: one already marked won gives AlreadyWon, leaves
    // who.tpid at 0, and writes neither a record nor a count.
    QCOMPARE(WinnerStore(inst.db()).record({"一等奖", 2, ""}, 2, &who),
             WinnerStore::Recorded::AlreadyWon);
    QCOMPARE(who.tpid, 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 0);
}

// A save that waited out the other program's lock still holds the prize as
// read before: renamed meanwhile, nothing is stored under the old name.
void TestStores::recordRefusesAPrizeRenamedMeanwhile() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    inst.addPrize("一等奖", 2);
    // After the rename only 特等奖 is stored, so a batch still carrying the old name is refused
    // whole: neither photo is marked and no record or count is written.
    PrizeStore(inst.db()).renameAndRewrite("一等奖", "特等奖", {{"特等奖", 2, ""}});
    QCOMPARE(WinnerStore(inst.db()).recordBatch({"一等奖", 2, ""}, {1, 2}, nullptr),
             WinnerStore::Recorded::PrizeChanged);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 0);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 0);
}

void TestStores::listNumbersInDrawOrderPerPrize() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(5);
    inst.addPrize("一等奖", 2);
    inst.addPrize("二等奖", 3);
    WinnerStore winners(inst.db());
    // Odd numbers 5, 3, 1 go to 一等奖 and even numbers 4, 2 go to 二等奖, drawn in that order.
    for (qint64 tpid : {5, 4, 3, 2, 1})
        winners.record({tpid % 2 ? "一等奖" : "二等奖", 3, ""}, tpid, nullptr);
    // Setting pxid to 100-iid reverses the stored order; the list still puts 员工5, drawn first, at
    // the front and numbers the rows 1, 2, 3, so it does not show the stored values.
    inst.exec("update cjjlmxb set pxid=100-iid");
    const QVector<WinnerRow> first = winners.list(QStringLiteral("一等奖"));
    QCOMPARE(first.size(), 3);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(first[i].pxid, i + 1);
    QCOMPARE(first[0].xm, QStringLiteral("员工5"));
    QVERIFY(winners.list(QString()).isEmpty()); // a prize with no name has no winners
    // Both prizes have winners, so both are listed.
    QCOMPARE(winners.prizesWithWinners().size(), 2);
}

void TestStores::voidTakesExactlyOneRecord() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    // Both photos get the same name, so the void has to go by iid, not by name.
    inst.exec("update pztpb set xm='同名'"); // two winners of the same name
    inst.addPrize("一等奖", 2);
    WinnerStore winners(inst.db());
    winners.record({"一等奖", 2, ""}, 1, nullptr);
    winners.record({"一等奖", 2, ""}, 2, nullptr);
    const qint64 iid = winners.list().at(0).iid;
    // The first void removes one record; a second one with the same iid finds nothing and returns
    // false.
    QVERIFY(winners.voidWinner(iid));
    QVERIFY(!winners.voidWinner(iid));
    QCOMPARE(winners.list().size(), 1);
    // The prize count drops to 1 and the prize is unfinished again.
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), 1);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='N'"), 1);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 2); // stays out
}

void TestStores::resetClearsEveryResult() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    inst.addPrize("一等奖", 1);
    WinnerStore(inst.db()).record({"一等奖", 1, ""}, 1, nullptr);
    // The reset undoes the one record: no detail rows remain, the prize is back to 0 and 'N', and
    // both photos are back to 'N'.
    WinnerStore(inst.db()).resetResults();
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where yjlrs=0 and wcbz='N'"), 1);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='N'"), 2);
}

void TestStores::eligibleSkipsWinnersDuplicatesAndNumbersBeyond() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(6);
    inst.exec("update pztpb set zjbz='Y' where tpid=2");
    // Two rows now share number 3, and none has 4.
    inst.exec("update pztpb set tpid=3 where tpid=4"); // an older roster's duplicate
    RosterStore roster(inst.db());
    QList<qint64> numbers;
    // eligible(5) gives only numbers up to 5, each once, without winners: 2 has won, 3 appears
    // once, 4 no longer exists and 6 lies beyond, which leaves 1, 3, 5.
    for (const PhotoRef& p : roster.eligible(5))
        numbers << p.tpid;
    QCOMPARE(numbers, (QList<qint64>{1, 3, 5}));
    roster.markWon({1, 5});
    // With 1 and 5 marked won and 6 now in range, only 3 and 6 remain.
    QCOMPARE(roster.eligible(6).size(), 2);
}

void TestStores::currentPrizeFollowsDrawingOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(4);
    PrizeStore prizes(inst.db());
    // rewrite stores the prizes in the given order, and totalWinners sums their counts: 1 + 2 = 3.
    prizes.rewrite({{"特等奖", 1, "汽车"}, {"一等奖", 2, "电脑"}});
    QCOMPARE(prizes.totalWinners(), 3);
    PrizeProgress p;
    // current fills p with the first unfinished prize in drawing order.
    QVERIFY(prizes.current(&p));
    QCOMPARE(p.prize.mc, QStringLiteral("特等奖"));
    QCOMPARE(p.prize.zxnr, QStringLiteral("汽车"));
    // One winner finishes 特等奖, whose count is 1, so current moves on to 一等奖 with none drawn.
    WinnerStore(inst.db()).record(p.prize, 1, nullptr);
    QVERIFY(prizes.current(&p));
    QCOMPARE(p.prize.mc, QStringLiteral("一等奖"));
    QCOMPARE(p.drawn, 0);
    // A rewrite keeps what the records say.
    prizes.rewrite({{"一等奖", 2, "电脑"}, {"特等奖", 1, "汽车"}});
    QVERIFY(prizes.current(&p));
    QCOMPARE(p.prize.mc, QStringLiteral("一等奖"));
    // nameStored tells whether a prize of that name is in the stored list.
    QVERIFY(prizes.nameStored("特等奖"));
    QVERIFY(!prizes.nameStored("三等奖"));
}

void TestStores::playlistAppendsInPlayOrderAndDeletesByName() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    MediaStore media(inst.db());
    // Two tracks are inserted out of order, with pxid 7 and 3.
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/b.wav','b.wav',7)");
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/a.wav','a.wav',3)");
    media.appendTrack("/m/c.wav", "c.wav");
    // playlistPaths orders by pxid, and appendTrack places c.wav after the highest number.
    QCOMPARE(media.playlistPaths(), (QStringList{"/m/a.wav", "/m/b.wav", "/m/c.wav"}));
    media.renumberPlaylist(); // by insertion
    // Renumbering by insertion puts b before a and gives c, which is third, pxid 3.
    QCOMPARE(media.playlistPaths(), (QStringList{"/m/b.wav", "/m/a.wav", "/m/c.wav"}));
    QCOMPARE(media.playlist().at(2).pxid, 3);
    QVERIFY(media.inPlaylist("/m/a.wav"));
    // Deletion goes by the wjm file name, not by the path.
    media.deleteTracksNamed("a.wav");
    QVERIFY(!media.inPlaylist("/m/a.wav"));
    QCOMPARE(media.playlist().size(), 2);
}

void TestStores::backgroundAndWinnerSound() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    MediaStore media(inst.db());
    media.setBackground("/b/stage.jpg");
    media.setWinnerSound("/z/fanfare.wav", "fanfare.wav");
    bool found = false;
    // found reports whether a background row exists at all.
    QCOMPARE(media.background(&found), QStringLiteral("/b/stage.jpg"));
    QVERIFY(found);
    QCOMPARE(media.winnerSound(), QStringLiteral("/z/fanfare.wav"));
    inst.exec("delete from backb");
    // With the backb row deleted, the path is empty and found is false.
    QCOMPARE(media.background(&found), QString());
    QVERIFY(!found);
}

void TestStores::settingsRoundTripAndFallbacks() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    SettingsStore settings(inst.db());
    // Missing keys return the fallback given, for each of the three types.
    QCOMPARE(settings.text("nothing", "fallback"), QStringLiteral("fallback"));
    QCOMPARE(settings.flag("nothing", true), true);
    QCOMPARE(settings.number("nothing", 7), 7);
    settings.setFlag("shown", false);
    settings.setNumber("count", -12);
    settings.setText("title", QStringLiteral("年会 'x'"));
    // The second setText replaces the first, quoted value.
    settings.setText("title", QStringLiteral("年会"));
    auto other = inst.openAnother();
    SettingsStore back(*other);
    QCOMPARE(back.flag("shown", true), false);
    QCOMPARE(back.number("count", 0), -12);
    QCOMPARE(back.text("title"), QStringLiteral("年会"));
    // A text that is not a number reads back as the number fallback, and a text under a flag key
    // reads back as the flag fallback.
    back.setText("count", "twelve");
    QCOMPARE(back.number("count", 5), 5);
    QCOMPARE(back.flag("title", true), true);
}

void TestStores::olderDatabaseGainsOwnTablesOnOpen() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Dropping every own table and the first own index makes the file look like one that predates
    // them.
    for (int i = 0; i < Schema::kOwnTableCount; ++i)
        inst.exec(QStringLiteral("drop table %1").arg(Schema::kOwnTables[i].name));
    inst.exec(QStringLiteral("drop index %1").arg(Schema::kOwnIndexes[0].name));
    // Opening another session recreates them: a setting can be written and the index is back.
    auto reopened = inst.openAnother();
    QVERIFY(reopened);
    SettingsStore(*reopened).setFlag("works", true);
    QCOMPARE(inst.scalar("select count(*) from vanteo_settings"), 1);
    QCOMPARE(inst.scalar(QStringLiteral("select count(*) from sqlite_master where type='index' "
                                        "and name='%1'")
                             .arg(Schema::kOwnIndexes[0].name)),
             1);
    // A database that has them all is only read when it is opened.
    reopened.reset();
    QFile file(inst.dbFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is read before and after a further open, to show that the open changed no
    // byte.
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(inst.openAnother());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestStores::theMdbAloneHoldsEveryCommit() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(2);
    inst.addPrize("一等奖", 1);
    // The winner is committed while inst's session is still open.
    WinnerStore(inst.db()).record({"一等奖", 1, ""}, 2, nullptr);
    // The program is still running (or crashed): the organiser copies the .mdb alone.
    TestInstall copy;
    QVERIFY(copy.isValid());
    // The copy's own connection is closed before its file is replaced by the bare .mdb; no side
    // files are copied.
    copy.db().connection.close();
    QVERIFY(QFile::remove(copy.dbFile()));
    QVERIFY(QFile::copy(inst.dbFile(), copy.dbFile()));
    auto fromCopy = copy.openAnother();
    QVERIFY(fromCopy);
    // The copied file alone holds the committed winner, so a commit cannot sit only in a side
    // file.
    const QVector<WinnerRow> winners = WinnerStore(*fromCopy).list();
    QCOMPARE(winners.size(), 1);
    QCOMPARE(winners[0].xm, QStringLiteral("员工2"));
}

void TestStores::olderWalDatabaseMovesToTheRollbackJournal() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    const auto mode = [](DbSession& db) {
        Query q = statement(db);
        q.setSql(QStringLiteral("pragma journal_mode"));
        q.open();
        const QString m = q.textField(QStringLiteral("journal_mode"));
        q.close();
        return m.toLower();
    };
    // A current database uses the rollback journal, whose mode reads delete.
    QCOMPARE(mode(inst.db()), QStringLiteral("delete"));
    inst.exec("pragma journal_mode=WAL"); // as earlier versions made it
    QCOMPARE(mode(inst.db()), QStringLiteral("wal"));
    inst.addPhotos(1); // a commit that sits in the -wal file
    {
        // While the first program has it open, both work on it, whichever
        // mode it is in for now.
        auto other = inst.openAnother();
        QVERIFY(other);
        inst.addPhotos(1);
        // The second session sees both photos while the file is still in WAL mode.
        QCOMPARE(RosterStore(*other).count(), 2);
    }
    // Opened alone it moves to the rollback journal: the .mdb holds it all.
    inst.db().connection.close();
    auto alone = inst.openAnother();
    QVERIFY(alone);
    QCOMPARE(mode(*alone), QStringLiteral("delete"));
    // After the switch the -wal file is gone, and both photos are in the .mdb.
    QVERIFY(!QFile::exists(inst.dbFile() + "-wal"));
    QCOMPARE(RosterStore(*alone).count(), 2);
}

QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
