// The draw log on real database files: each change of results appends its
// entry in the same transaction, a start press records who could win, and
// checking the chain finds edited, removed and inserted entries and results
// changed by hand.
#include "datastore/clearedresults.h"
#include "datastore/dberror.h"
#include "datastore/winnerstore.h"
#include "drawlog/core/clearundo.h"
#include "drawlog/core/drawlogcheck.h"
#include "tests/drawlog/logfixtures.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

using namespace LogFixtures;

namespace {

// Two prizes of 2 and 3 places. Four draws fill the first prize and take two places of the second,
// which is why the fourth winner entry, log[8], names the second prize.
const QVector<PrizeDef> kPrizes = {{"一等奖", 2, "电脑"}, {"二等奖", 3, "手机"}};

// A detail that is not a JSON object parses to an empty object, so a value() lookup gives an
// undefined value and the comparison fails instead of crashing.
QJsonObject detailOf(const DrawLogEntry& e) {
    return QJsonDocument::fromJson(e.detail.toUtf8()).object();
}

// Lowercase hex, the same form as the stored hash and eligibleSha256 fields, so plain string
// comparison works.
QString sha256(const QByteArray& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestDrawLog : public QObject {
    Q_OBJECT

private slots:
    void untouchedLogChecksOut();
    void startEntryTellsWhoCouldWin();
    void everyChangeOfResultsAppendsItsEntry();
    void changeAndEntryLandTogether();
    void programsNeverChangeEntries();
    void tamperingIsFound_data();
    void tamperingIsFound();
    void entryInsertedBetweenIsFound();
    void rewrittenChainLosesTheHeadReadOut();
    void olderDatabaseStartsItsLogWithTheResultsFound();
    void clearIsTakenBackExactly();
    void clearCannotBeTakenBackAfterAChange_data();
    void clearCannotBeTakenBackAfterAChange();
    void forgedRestoreIsFound();
};

// Draws four winners from a 10-photo roster and checks the whole chain shape, one entry's hash
// recomputed by hand, the checker's report and its summary text, all on an untouched database.
void TestDrawLog::untouchedLogChecksOut() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    const QVector<PhotoRef> winners = draw(inst.db(), 4);
    QCOMPARE(winners.size(), 4);
    // prepare() leaves one prizes entry, and each draw adds a start entry and then a winner entry.
    // Four winners therefore make 1 + 4 × 2 = 9 entries.
    QCOMPARE(events(inst.db()), QStringList({"prizes", "start", "winner", "start", "winner",
                                             "start", "winner", "start", "winner"}));
    const QVector<DrawLogEntry> log = entries(inst.db());
    // Chain invariants: seq runs 1, 2, 3… without gaps, the first prev is kNoHash and every later
    // prev equals the hash of the entry before it.
    for (int i = 0; i < log.size(); ++i) {
        QCOMPARE(log[i].seq, i + 1);
        QCOMPARE(log[i].prev, i == 0 ? DrawLogEntry::kNoHash : log[i - 1].hash);
    }
    // Index 2 is the first winner entry: 0 is prizes, 1 is the first start, 2 is its winner.
    const DrawLogEntry& first = log[2];
    QCOMPARE(first.prize, QStringLiteral("一等奖"));
    QCOMPARE(first.tpid, winners[0].tpid);
    QCOMPARE(first.name, winners[0].xm);
    QCOMPARE(detailOf(first).value("photo").toString(), winners[0].pzpath);
    QCOMPARE(log[8].prize, QStringLiteral("二等奖")); // the first prize is finished

    // The hash as anyone can compute it from the fields (README, "The draw log").
    QByteArray bytes;
    // Each field is written as its UTF-8 byte length, a colon, the bytes and a newline, in this
    // fixed order. For example seq 12 becomes "2:12\n". The length prefix keeps the fields
    // "ab","c" from hashing like "a","bc", and prev is included, so each hash covers the whole
    // chain before it.
    for (const QString& field :
         {QString::number(first.seq), first.at, first.event, first.prize,
          QString::number(first.tpid), first.name, QString::number(first.eligible),
          first.eligibleSha256, first.detail, first.program, first.prev})
        bytes += QByteArray::number(field.toUtf8().size()) + ':' + field.toUtf8() + '\n';
    QCOMPARE(first.hash, sha256(bytes));

    const DrawLogReport r = DrawLogCheck::run(inst.db());
    QVERIFY2(r.ok, qPrintable(r.problem));
    QCOMPARE(r.entries, 9);
    QCOMPARE(r.head, log.last().hash);
    // The summary shows the winner count and the head's first 12 hex digits in three groups of
    // four. A head starting "abcd1234ef56" reads "abcd 1234 ef56".
    QCOMPARE(r.summary(), QStringLiteral("共 %1 名中奖者，抽奖记录校验码 ").arg(r.winners) +
                              r.head.left(4) + ' ' + r.head.mid(4, 4) + ' ' + r.head.mid(8, 4));
    // The checker's winner count must agree with the rows actually present in cjjlmxb, not only
    // with the log.
    QCOMPARE(r.winners, inst.scalar("select count(*) from cjjlmxb"));
    // The other program sees the same chain.
    QCOMPARE(DrawLogCheck::run(*inst.openAnother()).head, r.head);
}

// Shows that the start entry records exactly which photo numbers could win at that press.
void TestDrawLog::startEntryTellsWhoCouldWin() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 5, kPrizes);
    const QVector<PhotoRef> winners = draw(inst.db(), 1);
    QCOMPARE(winners.size(), 1);
    // The second draw exists only to produce the second start entry, log[3], taken after one photo
    // has already won.
    draw(inst.db(), 1);
    const QVector<DrawLogEntry> log = entries(inst.db());
    const DrawLogEntry& firstStart = log[1];
    QCOMPARE(firstStart.event, DrawLogEvents::kStart);
    QCOMPARE(firstStart.prize, QStringLiteral("一等奖"));
    // eligible is the number of photos in the draw. eligibleSha256 hashes their numbers in
    // ascending order, joined by commas with no trailing comma.
    QCOMPARE(firstStart.eligible, 5);
    QCOMPARE(firstStart.eligibleSha256, sha256("1,2,3,4,5"));
    QCOMPARE(detailOf(firstStart).value("highest").toInteger(), 5);
    // The roster minus the first winner. If photo 3 won, this gives "1,2,4,5", and the second
    // start's eligible count drops from 5 to 4.
    QStringList rest;
    for (int n = 1; n <= 5; ++n)
        if (n != winners[0].tpid)
            rest << QString::number(n);
    const DrawLogEntry& secondStart = log[3];
    QCOMPARE(secondStart.eligible, 4);
    QCOMPARE(secondStart.eligibleSha256, sha256(rest.join(',').toUtf8()));
}

// Walks through void, prize rewrite, prize removal, reset and roster clear. After each one it
// checks the new last entry and that the chain still verifies.
void TestDrawLog::everyChangeOfResultsAppendsItsEntry() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 12, kPrizes);
    draw(inst.db(), 3);
    auto lastEntry = [&] { return entries(inst.db()).last(); };
    // On failure it prints which entry broke and why, so a failing step shows more than a bare
    // false.
    auto checksOut = [&] {
        const DrawLogReport r = DrawLogCheck::run(inst.db());
        if (!r.ok)
            qWarning() << r.badEntry << r.problem;
        return r.ok;
    };
    QVERIFY(checksOut());

    const WinnerRow voided = WinnerStore(inst.db()).records().first();
    QVERIFY(WinnerStore(inst.db()).voidWinner(voided.iid));
    DrawLogEntry e = lastEntry();
    QCOMPARE(e.event, DrawLogEvents::kVoid);
    QCOMPARE(e.prize, voided.mc);
    QCOMPARE(e.name, voided.xm);
    QCOMPARE(detailOf(e).value("record").toInteger(), voided.iid);
    QVERIFY(checksOut());

    // Reordered and one more winner for the second prize: progress stays.
    const QVector<PrizeDef> reordered = {{"二等奖", 4, "手机"}, {"一等奖", 2, "电脑"}};
    // A rewrite that is not tied to one prize leaves the entry's prize empty; the detail carries
    // the whole new list.
    PrizeStore(inst.db()).rewrite(reordered);
    e = lastEntry();
    QCOMPARE(e.event, DrawLogEvents::kPrizes);
    QCOMPARE(e.prize, QString());
    QCOMPARE(detailOf(e).value("prizes").toVariant().toList().size(), 2);
    QVERIFY(checksOut());

    // Removing a prize names it twice: in the entry's prize field and in detail.removed.
    PrizeStore(inst.db()).removeAndRewrite("一等奖", {{"二等奖", 4, "手机"}});
    e = lastEntry();
    QCOMPARE(e.event, DrawLogEvents::kPrizes);
    QCOMPARE(e.prize, QStringLiteral("一等奖"));
    QCOMPARE(detailOf(e).value("removed").toString(), QStringLiteral("一等奖"));
    QVERIFY(checksOut());

    // One more winner is drawn so the reset has a record to clear.
    draw(inst.db(), 1);
    WinnerStore(inst.db()).resetResults();
    QCOMPARE(lastEntry().event, DrawLogEvents::kReset);
    QCOMPARE(WinnerStore(inst.db()).records().size(), 0);
    QVERIFY(checksOut());

    // After clearing the roster, the reset count still equals the single reset from earlier. The
    // clear did not also append a reset entry.
    draw(inst.db(), 2);
    RosterStore(inst.db()).clear();
    QCOMPARE(lastEntry().event, DrawLogEvents::kClear);
    QCOMPARE(events(inst.db()).count(DrawLogEvents::kReset), 1); // the clear is one entry
    QVERIFY(checksOut());
}

// Shows that a change of results and its log entry commit or fail as one unit.
void TestDrawLog::changeAndEntryLandTogether() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 6, kPrizes);
    draw(inst.db(), 2);
    const int before = entries(inst.db()).size();
    {
        // The reset runs while outer is open. The unchanged counts after the block show that its
        // entry joined outer instead of committing separately.
        Transaction outer(inst.db());
        WinnerStore(inst.db()).resetResults();
    } // rolled back: the reset and its entry both
    QCOMPARE(entries(inst.db()).size(), before);
    QCOMPARE(WinnerStore(inst.db()).records().size(), 2);

    // An entry that cannot be written takes its change back with it.
    inst.exec("create trigger refuse before insert on vanteo_drawlog begin "
              "select raise(abort, 'disk full'); end");
    // With the trigger aborting every insert into the log, each change below must throw DbError.
    // The counts afterwards show that none of them left partial writes behind.
    QVERIFY_THROWS_EXCEPTION(DbError, WinnerStore(inst.db()).resetResults());
    // A photo number taken from RosterStore::eligible, so the trigger is the only thing that can
    // make record() fail here.
    const qint64 free = RosterStore(inst.db()).eligible(6).first().tpid;
    QVERIFY_THROWS_EXCEPTION(DbError,
                             WinnerStore(inst.db()).record({"二等奖", 3, "手机"}, free, nullptr));
    // An empty prize list is rejected here too, because its prizes entry cannot be written.
    QVERIFY_THROWS_EXCEPTION(DbError, PrizeStore(inst.db()).rewrite({}));
    QCOMPARE(WinnerStore(inst.db()).records().size(), 2);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), 2);
    QCOMPARE(inst.scalar("select count(*) from zxb"), 2);
    // And a start that cannot be logged does not roll.
    DrawEngine engine(inst.db());
    engine.setHighestPhotoNo(6);
    QVERIFY_THROWS_EXCEPTION(DbError, engine.press());
    QVERIFY(!engine.isRolling());
    QCOMPARE(entries(inst.db()).size(), before);
    QVERIFY(DrawLogCheck::run(inst.db()).ok);
}

// The log's guard triggers reject both updating and deleting entries. The one prizes entry from
// prepare() survives both attempts.
void TestDrawLog::programsNeverChangeEntries() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 3, kPrizes);
    QVERIFY_THROWS_EXCEPTION(DbError, inst.exec("update vanteo_drawlog set name='x'"));
    QVERIFY_THROWS_EXCEPTION(DbError, inst.exec("delete from vanteo_drawlog"));
    QCOMPARE(entries(inst.db()).size(), 1);
}

void TestDrawLog::tamperingIsFound_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("badEntry"); // 0: the results differ
    QTest::addColumn<QString>("problem");
    // The fixture's log: 1 prizes, then start/winner pairs 2-3, 4-5, 6-7, 8-9.
    QTest::newRow("entry edited") << "update vanteo_drawlog set name='别人' where seq=3" << 3
                                  << "was changed";
    // Editing a start entry's eligible count is caught by that entry's own hash, just as an edit
    // to a winner entry is.
    QTest::newRow("count of a start edited")
        << "update vanteo_drawlog set eligible=eligible+1 where seq=4" << 4 << "was changed";
    // After entry 4 is deleted, entry 5 is the first whose predecessor is gone, so the report
    // points at 5.
    QTest::newRow("entry removed")
        << "delete from vanteo_drawlog where seq=4" << 5 << "are missing";
    // Dropping the last entry leaves a valid, shorter chain. Only the comparison with the results
    // finds it: badEntry 0, because the last winner record has no entry.
    QTest::newRow("last entry removed")
        << "delete from vanteo_drawlog where seq=9" << 0 << "is not in the log";
    // The appended row copies entry 9's time and takes entry 9's hash as prev, so the link holds.
    // Only its own hash "0123" fails, at entry 10.
    QTest::newRow("entry appended with a made-up hash")
        << "insert into vanteo_drawlog(seq,at,event,prev,hash) select 10, at, 'reset', hash, "
           "'0123' from vanteo_drawlog where seq=9"
        << 10 << "was changed";
    // A row added straight into cjjlmxb keeps the chain intact, but the checker finds a record the
    // log never mentions.
    QTest::newRow("winner record added by hand")
        << "insert into cjjlmxb(mc,xm,pzpath,zxnr) values('二等奖','员工12','x.jpg','手机')" << 0
        << "is not in the log";
    // Deleting the oldest record is caught as a logged winner with no record.
    QTest::newRow("winner record deleted by hand")
        << "delete from cjjlmxb where iid=(select min(iid) from cjjlmxb)" << 0
        << "of the log is missing";
    // Renaming the newest record is caught because its name differs from the one its winner entry
    // holds.
    QTest::newRow("winner record renamed by hand")
        << "update cjjlmxb set xm='别人' where iid=(select max(iid) from cjjlmxb)" << 0
        << "differs from the log";
    // The second prize has 2 of 3 places drawn. Marking it finished contradicts the progress the
    // log implies, so the report names that prize.
    QTest::newRow("prize marked drawn by hand")
        << "update cjjlb set wcbz='Y' where mc='二等奖'" << 0 << "progress of 二等奖";
}

// Each row starts from a freshly drawn install whose log verifies, so the report reflects that
// row's single change.
void TestDrawLog::tamperingIsFound() {
    QFETCH(QString, sql);
    QFETCH(int, badEntry);
    QFETCH(QString, problem);
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    QCOMPARE(draw(inst.db(), 4).size(), 4);
    QVERIFY(DrawLogCheck::run(inst.db()).ok);
    tamper(inst, sql);
    const DrawLogReport r = DrawLogCheck::run(inst.db());
    QVERIFY(!r.ok);
    QCOMPARE(r.badEntry, badEntry);
    QVERIFY2(r.problem.contains(problem), qPrintable(r.problem));
    // A failed check puts a failure text at the start of the summary in place of the head
    // read-out.
    QVERIFY(r.summary().startsWith(QStringLiteral("抽奖记录校验未通过")));
}

// Builds a forged entry whose own hash and link are both correct, inserts it mid-chain, and checks
// that the break is found at the entry after it.
void TestDrawLog::entryInsertedBetweenIsFound() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    draw(inst.db(), 3);
    const QVector<DrawLogEntry> log = entries(inst.db());
    // A well-formed entry after entry 4, the later ones moved up by one. Its
    // previous hash is entry 5's too, so the table has to lose its unique
    // constraints first.
    tamper(inst, "create table copied as select * from vanteo_drawlog");
    // A table made by "create table as select" copies columns and rows but not constraints or
    // triggers, so the renamed copy accepts a second row with entry 4's hash as prev.
    inst.exec("drop table vanteo_drawlog");
    inst.exec("alter table copied rename to vanteo_drawlog");
    // The later entries move up by one in two steps. Seq 5 goes to 1005 and then to 6, and seq 9
    // goes to 1009 and then to 10. The second step touches only rows that the first one moved.
    tamper(inst, "update vanteo_drawlog set seq=seq+1000 where seq>=5");
    tamper(inst, "update vanteo_drawlog set seq=seq-999 where seq>=1005");
    // The forgery copies entry 4 and links it to entry 4's hash, so entry 5 passes by itself.
    // Entry 6, formerly 5, still names entry 4's hash as prev, which is not entry 5's.
    DrawLogEntry forged = log[3];
    forged.seq = 5;
    forged.event = DrawLogEvents::kReset;
    forged.prev = log[3].hash;
    forged.hash = forged.computeHash();
    insertEntry(inst, forged);
    const DrawLogReport r = DrawLogCheck::run(inst.db());
    QVERIFY(!r.ok);
    QCOMPARE(r.badEntry, 6);
    QVERIFY2(r.problem.contains("not the hash of entry 5"), qPrintable(r.problem));
}

void TestDrawLog::rewrittenChainLosesTheHeadReadOut() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    draw(inst.db(), 3);
    // Read out after three winners, so it is the hash of entry 7 (1 + 3 × 2).
    const QString readOut = DrawLogCheck::run(inst.db()).head;
    draw(inst.db(), 1); // a legitimate draw after the head was read out
    // Given a head that was read out earlier, the report finds the entry it belongs to (headAt 7).
    // Entries appended afterwards, here up to 9, still pass.
    DrawLogReport r = DrawLogCheck::run(inst.db(), readOut);
    QVERIFY(r.ok);
    QCOMPARE(r.headAt, 7);
    QCOMPARE(r.entries, 9);

    // Someone renames the first winner everywhere and rehashes every entry
    // from there on: the chain holds, but the head read out is gone.
    QVector<DrawLogEntry> log = entries(inst.db());
    // Everything from the first winner entry on is removed and then reinserted with new hashes.
    // Each prev comes from the already rehashed predecessor, so the rebuilt chain is consistent.
    tamper(inst, "delete from vanteo_drawlog where seq>=3");
    log[2].name = QStringLiteral("别人");
    for (int i = 2; i < log.size(); ++i) {
        log[i].prev = log[i - 1].hash;
        log[i].hash = log[i].computeHash();
        insertEntry(inst, log[i]);
    }
    // The record is renamed to match, so the results agree with the rewritten log too.
    tamper(inst, "update cjjlmxb set xm='别人' where iid=(select min(iid) from cjjlmxb)");
    restoreGuards(inst);
    r = DrawLogCheck::run(inst.db(), readOut);
    QVERIFY2(r.ok, qPrintable(r.problem));
    // ok stays true because the chain and the results are consistent. Only headAt 0, meaning the
    // read-out head matches no entry, reveals the rewrite, so callers must check headAt
    // themselves.
    QCOMPARE(r.headAt, 0);
}

void TestDrawLog::olderDatabaseStartsItsLogWithTheResultsFound() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    draw(inst.db(), 3);
    // Three winners minus one voided leave 2 records. These are what the begin entry must capture.
    QVERIFY(WinnerStore(inst.db()).voidWinner(WinnerStore(inst.db()).records().first().iid));
    inst.exec("drop table vanteo_drawlog"); // as made before the log existed
    // Opening a database without a log starts a new one. Its single begin entry holds the current
    // records (2) and the progress of each prize (2 prizes).
    auto older = inst.openAnother();
    QVERIFY(older);
    const QVector<DrawLogEntry> log = entries(*older);
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].event, DrawLogEvents::kBegin);
    QCOMPARE(detailOf(log[0]).value("records").toArray().size(), 2);
    QCOMPARE(detailOf(log[0]).value("progress").toArray().size(), 2);
    QVERIFY(DrawLogCheck::run(*older).ok);

    // One draw adds a start and a winner after the begin entry, giving 3 entries.
    QCOMPARE(draw(*older, 1).size(), 1);
    const DrawLogReport r = DrawLogCheck::run(*older);
    QVERIFY2(r.ok, qPrintable(r.problem));
    QCOMPARE(r.entries, 3);
    // Opened again, the log is only read.
    QCOMPARE(entries(*inst.openAnother()).size(), 3);
}

// Every row of the tables a clear touches, as text, in key order.
QString resultTables(TestInstall& inst) {
    // Each row is flattened to '|'-joined text and ordered by key. Comparing the result before and
    // after a restore therefore compares contents, order and the iids themselves.
    QStringList rows;
    Query q = statement(inst.db());
    for (const char* sql : {"select iid||'|'||mc||'|'||xm||'|'||pzpath||'|'||zxnr||'|'||pxid from "
                            "cjjlmxb order by iid",
                            "select mc||'|'||yjlrs||'|'||wcbz from cjjlb order by iid",
                            "select tpid||'|'||zjbz from pztpb order by tpid"}) {
        q.setSql(QString::fromLatin1(sql));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            rows << q.value(r, 0).toString();
    }
    return rows.join('\n');
}

// Checks that undoing a roster-independent reset puts back every record, prize progress and photo
// mark as they were, and logs a restore entry.
void TestDrawLog::clearIsTakenBackExactly() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    draw(inst.db(), 4);
    // A voided winner stays out of the draw: their mark comes back too.
    WinnerStore(inst.db()).voidWinner(inst.scalar("select min(iid) from cjjlmxb"));
    const QString before = resultTables(inst);
    WinnerStore(inst.db()).resetResults();
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    DrawEngine(inst.db()).press(); // a start press in between changes no result
    // Four drawn minus the voided one leave 3 records cleared, and lastClear still finds them
    // after the start press.
    const std::optional<ClearedResults> cleared = WinnerStore(inst.db()).lastClear();
    QVERIFY(cleared);
    QCOMPARE(cleared->records.size(), 3);

    QStringList asked;
    // Run passes its confirmation question to the callback; returning true confirms it. Collecting
    // the questions shows exactly what the user would be asked.
    const QString said = ClearUndo::Run(inst.db(), [&](const QString& q) {
        asked << q;
        return true;
    });
    // Exactly one question is asked, worded for the 3 records about to return.
    QCOMPARE(asked, QStringList{ClearUndo::Question(3)});
    QCOMPARE(said, ClearUndo::Done(3));
    // Matches even the voided photo's mark, because resultTables includes pztpb's zjbz column.
    QCOMPARE(resultTables(inst), before);
    QCOMPARE(events(inst.db()).last(), DrawLogEvents::kRestore);
    const DrawLogReport r = DrawLogCheck::run(inst.db());
    QVERIFY2(r.ok, qPrintable(r.problem));
    // Once taken back, there is nothing more to take back; the draw goes on.
    QCOMPARE(ClearUndo::Run(inst.db(), [](const QString&) { return true; }), ClearUndo::kNothing);
    draw(inst.db(), 1);
    QVERIFY(DrawLogCheck::run(inst.db()).ok);
}

void TestDrawLog::clearCannotBeTakenBackAfterAChange_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a winner drawn") << "winner";
    QTest::newRow("the prizes rewritten") << "prizes";
    QTest::newRow("the roster cleared") << "roster";
    QTest::newRow("never cleared") << "none";
}

// After a reset, drawing a winner, rewriting the prizes or clearing the roster makes the clear
// impossible to undo, and with no reset there is nothing to undo. In every case all three ways of
// asking report nothing, and the tables stay as they are.
void TestDrawLog::clearCannotBeTakenBackAfterAChange() {
    QFETCH(QString, change);
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    draw(inst.db(), 2);
    // The "none" row skips the reset, so no clear exists at all.
    if (change != "none")
        WinnerStore(inst.db()).resetResults();
    if (change == "winner")
        draw(inst.db(), 1);
    else if (change == "prizes")
        PrizeStore(inst.db()).rewrite(kPrizes);
    else if (change == "roster")
        RosterStore(inst.db()).clear();
    const QString before = resultTables(inst);
    QVERIFY(!WinnerStore(inst.db()).lastClear());
    QCOMPARE(WinnerStore(inst.db()).restoreLastClear(), -1);
    QCOMPARE(ClearUndo::Run(inst.db(), [](const QString&) { return true; }), ClearUndo::kNothing);
    QCOMPARE(resultTables(inst), before);
}

void TestDrawLog::forgedRestoreIsFound() {
    // A restore entry appended by hand after a winner was drawn (as if the
    // clear before it were the last change) does not replay.
    TestInstall inst;
    QVERIFY(inst.isValid());
    prepare(inst, 10, kPrizes);
    draw(inst.db(), 2);
    WinnerStore(inst.db()).resetResults();
    // The seq of the reset entry, which the forged restore claims to undo.
    const qint64 resetSeq = entries(inst.db()).last().seq;
    draw(inst.db(), 1);
    const DrawLogEntry last = entries(inst.db()).last();
    DrawLogEntry forged;
    forged.seq = last.seq + 1;
    forged.at = last.at;
    forged.event = DrawLogEvents::kRestore;
    // "records":2 matches the two winners cleared by the reset. The forgery fails only because a
    // winner entry lies between that reset and the restore.
    forged.detail = QStringLiteral("{\"undoes\":%1,\"records\":2}").arg(resetSeq);
    forged.prev = last.hash;
    // The hash is computed properly and prev links to the real last entry, so the chain itself
    // holds. The checker must reject the entry on its meaning alone.
    forged.hash = forged.computeHash();
    insertEntry(inst, forged);
    const DrawLogReport r = DrawLogCheck::run(inst.db());
    QVERIFY(!r.ok);
    QCOMPARE(r.badEntry, forged.seq);
    QVERIFY2(r.problem.contains("not the last change"), qPrintable(r.problem));
}

QTEST_GUILESS_MAIN(TestDrawLog)
#include "tst_drawlog.moc"
