// Roster table operations on a real database: renumbering, delete one and
// last, rename with the automatic-name rule, search, clear all, and that a
// failure half way changes nothing.
#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "drawsetup/roster/rosterclear.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/rostersearch.h"
#include "installpaths/paths.h"
#include "tests/common/testinstall.h"
#include "tests/roster/rosterfixtures.h"

#include <QDate>
#include <QtTest>

using namespace RosterFixtures;

class TestRosterTable : public QObject {
    Q_OBJECT

private:
    // Adds a row as an older roster might hold it: any number, name and date.
    static void addRow(TestInstall& t, qint64 tpid, const QString& xm, const QString& pdxm,
                       const QDate& rq = QDate(2026, 12, 1), const QString& file = QString()) {
        // Inserts straight into pztpb, so a test can seed duplicate or gapped tpid values and set
        // pdxm by hand; nothing here renumbers or checks names.
        Query q = statement(t.db());
        q.setSql(QStringLiteral("insert into pztpb(tpid,xm,pzpath,rq,pdxm) "
                                "values(:tpid,:xm,:pzpath,:rq,:pdxm)"));
        q.setParam(QStringLiteral("tpid"), tpid);
        q.setParam(QStringLiteral("xm"), xm);
        // An empty file argument makes pzpath "<xm>.jpg" in the photo work folder, so xm "1"
        // points at photo/1.jpg.
        q.setParam(QStringLiteral("pzpath"),
                   Paths::workFile(t.dir(), QStringLiteral("photo"),
                                   file.isEmpty() ? QStringLiteral("%1.jpg").arg(xm) : file));
        q.setParam(QStringLiteral("rq"), rq);
        q.setParam(QStringLiteral("pdxm"), pdxm);
        q.execSql();
    }

    // Five participants: 1, 2 and 5 still carry their automatic names.
    static void addFive(TestInstall& t) {
        addRow(t, 1, QStringLiteral("1"), QStringLiteral("Y"));
        addRow(t, 2, QStringLiteral("2"), QStringLiteral("Y"));
        // Rows 3 and 4 have pdxm "N", so renumbering moves their numbers but never rewrites their
        // names.
        addRow(t, 3, QStringLiteral("张三"), QStringLiteral("N"));
        addRow(t, 4, QStringLiteral("李四"), QStringLiteral("N"));
        addRow(t, 5, QStringLiteral("5"), QStringLiteral("Y"));
    }

private slots:
    void renumberClosesGapsInInsertionOrder() {
        TestInstall t;
        QVERIFY(t.isValid());
        // Numbers 7, 3, 3, 12 hold a duplicate and gaps. Renumbering follows insertion order,
        // giving a=1, b=2, c=3, d=4. Sorting by the old number would have put b and c before a.
        addRow(t, 7, QStringLiteral("a"), QStringLiteral("N"));
        addRow(t, 3, QStringLiteral("b"), QStringLiteral("N"));
        addRow(t, 3, QStringLiteral("c"), QStringLiteral("N"));
        addRow(t, 12, QStringLiteral("d"), QStringLiteral("N"));
        // Each call builds a fresh RosterStore on the same database, so every result checked
        // afterwards is read back from the tables.
        RosterStore(t.db()).renumber();
        QCOMPARE(numbers(t.db()), oneToN(4));
        QCOMPARE(names(t.db()), QStringList({"a", "b", "c", "d"}));
        // After renumbering, the highest number equals the row count, 4.
        QCOMPARE(RosterStore(t.db()).highestNumber(), 4);
    }

    void emptyRosterHasHighestNumberZero() {
        TestInstall t;
        // With no rows, highestNumber is 0 and deleteLast reports 0 because nothing was removed.
        QCOMPARE(RosterStore(t.db()).highestNumber(), 0);
        QCOMPARE(RosterStore(t.db()).deleteLast(), 0);
    }

    void deleteOneRenumbersAndFollowsAutomaticNames() {
        TestInstall t;
        addFive(t);
        // Removing number 3 leaves old numbers 1, 2, 4, 5, which become 1 to 4. Old 5 had pdxm
        // "Y", so its name turns from "5" into "4". Old 4 keeps its given name at number 3.
        RosterStore(t.db()).deleteOne(3);
        QCOMPARE(numbers(t.db()), oneToN(4));
        // Automatic names follow the new numbers; given names stay.
        QCOMPARE(names(t.db()), QStringList({"1", "2", "李四", "4"}));
    }

    void deleteOneKeepsThePhotoFile() {
        TestInstall t;
        addFive(t);
        const QString file =
            Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("张三.jpg"));
        // The row for number 3 already points at this file through addRow's "<xm>.jpg" default, so
        // the delete has a real photo it could touch.
        QVERIFY(writePicture(file, QSize(8, 8)));
        RosterStore(t.db()).deleteOne(3);
        QVERIFY(QFile::exists(file));
    }

    void deleteLastRemovesOnlyTheHighestNumber() {
        TestInstall t;
        addFive(t);
        // deleteLast returns the number it removed. Numbers 1 to 4 are already contiguous, so
        // nothing is renumbered.
        QCOMPARE(RosterStore(t.db()).deleteLast(), 5);
        QCOMPARE(names(t.db()), QStringList({"1", "2", "张三", "李四"}));
        QCOMPARE(numbers(t.db()), oneToN(4));
    }

    void failedDeleteChangesNothing() {
        TestInstall t;
        addFive(t);
        // The automatic-name step fails after the delete and the renumbering.
        t.exec(QStringLiteral("create trigger boom before update of xm on pztpb "
                              "begin select raise(abort, 'disk full'); end"));
        // The trigger aborts every update of xm. Deleting number 2 turns old 5 into number 4, and
        // renaming it "4" throws DbError. The checks below show the delete and renumbering rolled
        // back with it.
        QVERIFY_THROWS_EXCEPTION(DbError, RosterStore(t.db()).deleteOne(2));
        QCOMPARE(numbers(t.db()), oneToN(5));
        QCOMPARE(names(t.db()), QStringList({"1", "2", "张三", "李四", "5"}));
    }

    void rename_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pdxm");
        // Each row is a new name for the third participant, number 3, with the pdxm it should get.
        // Only the exact text "3" gives "Y". " 3" shows the name is not trimmed, and "4", another
        // row's number, counts as a given name.
        QTest::newRow("a given name") << QStringLiteral("王五") << QStringLiteral("N");
        QTest::newRow("its own number") << QStringLiteral("3") << QStringLiteral("Y");
        QTest::newRow("another number") << QStringLiteral("4") << QStringLiteral("N");
        QTest::newRow("number with a blank") << QStringLiteral(" 3") << QStringLiteral("N");
        QTest::newRow("empty") << QString() << QStringLiteral("N");
    }

    void rename() {
        QFETCH(QString, name);
        QFETCH(QString, pdxm);
        TestInstall t;
        addFive(t);
        // Index 2 is the third row in table order, number 3. rename takes its iid, not its tpid.
        const qint64 iid = rows(t.db())[2].iid;
        RosterStore(t.db()).rename(iid, name);
        const Row r = rows(t.db())[2];
        // xm is stored exactly as given, including a leading blank or an empty string.
        QCOMPARE(r.xm, name);
        QCOMPARE(r.pdxm, pdxm);
    }

    void ownNumberAsNameFollowsLaterRenumbering() {
        TestInstall t;
        addFive(t);
        // Row index 3 is number 4, and renaming it "4" makes it automatic. Deleting number 1
        // shifts old 2, 3, 4, 5 to 1 to 4. The automatic names become "1", "3" and "4", and the
        // given name stays at number 2.
        RosterStore(t.db()).rename(rows(t.db())[3].iid, QStringLiteral("4"));
        RosterStore(t.db()).deleteOne(1);
        QCOMPARE(names(t.db()), QStringList({"1", "张三", "3", "4"}));
    }

    void search_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"张三", "张三丰", "李四", "王五"};
        // Empty strings in the name, from or to column mean that filter is not applied. Results
        // come back in table order.
        QTest::newRow("nothing given: everyone") << ""
                                                 << ""
                                                 << "" << all;
        QTest::newRow("name begins with") << "张三"
                                          << ""
                                          << "" << QStringList{"张三", "张三丰"};
        // The name filter matches only from the start, so a character in the middle of a name
        // finds nothing.
        QTest::newRow("name inside is no match") << "三"
                                                 << ""
                                                 << "" << QStringList{};
        // The from date is inclusive: rows dated on it or later are kept, here those of the 2nd
        // and 3rd.
        QTest::newRow("from only") << ""
                                   << "2026-12-02"
                                   << "" << QStringList{"李四", "王五"};
        QTest::newRow("to only, its day included")
            << ""
            << ""
            << "2026-12-02" << QStringList{"张三", "张三丰", "李四"};
        QTest::newRow("one day") << ""
                                 << "2026-12-02"
                                 << "2026-12-02" << QStringList{"李四"};
        // The prefix and an inclusive range ending on the 1st both hold for the two rows dated
        // that day.
        QTest::newRow("name and dates") << "张"
                                        << "2026-11-01"
                                        << "2026-12-01" << QStringList{"张三", "张三丰"};
        QTest::newRow("nothing in range") << ""
                                          << "2027-01-01"
                                          << "" << QStringList{};
    }

    void search() {
        QFETCH(QString, name);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        TestInstall t;
        // The dates place two rows on the 1st and one each on the 2nd and 3rd, which the expected
        // lists in search_data rely on.
        addRow(t, 1, QStringLiteral("张三"), "N", QDate(2026, 12, 1));
        addRow(t, 2, QStringLiteral("张三丰"), "N", QDate(2026, 12, 1));
        addRow(t, 3, QStringLiteral("李四"), "N", QDate(2026, 12, 2));
        addRow(t, 4, QStringLiteral("王五"), "N", QDate(2026, 12, 3));
        QString error;
        RosterModel model;
        RosterView view(t.db(), &model);
        // search returns true on success and fills the model. error is only written when it fails.
        QVERIFY(view.search({name, from, to}, &error));
        QStringList got;
        // Names are collected in model order, so the comparison checks order as well as
        // membership.
        for (const RosterRow& r : model.rows())
            got << r.xm;
        QCOMPARE(got, found);
    }

    void searchWithABadDateLeavesTheGridEmpty() {
        TestInstall t;
        addFive(t);
        RosterModel model;
        RosterView view(t.db(), &model);
        // showAll fills the grid first, so the failed search must empty it rather than leave the
        // old rows showing.
        view.showAll();
        QString error;
        // The 30th of February is not a valid date, so search returns false and the message quotes
        // the text it rejected.
        QVERIFY(!view.search({QString(), QStringLiteral("2026-02-30"), QString()}, &error));
        QVERIFY(error.contains(QStringLiteral("2026-02-30")));
        QVERIFY(view.isEmpty());
    }

    void reopenKeepsTheSearch() {
        TestInstall t;
        addFive(t);
        QString error;
        RosterModel model;
        RosterView view(t.db(), &model);
        QVERIFY(view.search({QStringLiteral("李"), QString(), QString()}, &error));
        // Row index 3 is the one found by the prefix search. Its new name still starts with that
        // prefix, so reload must reapply the same filter and show it.
        RosterStore(t.db()).rename(rows(t.db())[3].iid, QStringLiteral("李四四"));
        view.reload();
        QCOMPARE(view.rowCount(), 1);
        QCOMPARE(model.row(0).xm, QStringLiteral("李四四"));
    }

    void clearAllEmptiesRosterResultsAndPhotoFolder() {
        TestInstall t;
        addFive(t);
        // A prize row is added, and lines below give it one recorded result and set its done flag
        // to 'Y'. The clear must reset both.
        t.addPrize(QStringLiteral("一等奖"), 2);
        t.exec(
            QStringLiteral("insert into cjjlmxb(mc,xm,pzpath,zxnr) values('一等奖','1','x','')"));
        t.exec(QStringLiteral("update cjjlb set yjlrs=1, wcbz='Y'"));
        const QString inPhoto =
            Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("1.jpg"));
        const QString stray =
            Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("sub/x.txt"));
        // This file sits in the work folder but outside photo. Row 2 is pointed at it below to
        // show the clear leaves such files alone.
        const QString outside = t.dir() + QStringLiteral("mine.jpg");
        QVERIFY(writePicture(inPhoto, QSize(4, 4)));
        QVERIFY(writeBytes(stray, "x"));
        QVERIFY(writePicture(outside, QSize(4, 4)));
        Query q = statement(t.db());
        q.setSql(QStringLiteral("update pztpb set pzpath= :p where tpid=2"));
        q.setParam(QStringLiteral("p"), outside);
        q.execSql();

        // A phone checked in after the question named five: nothing goes.
        const RosterClear::Cleared refused = RosterClear::ClearAll(t.db(), t.dir(), 4);
        // ClearAll is given the count the user was asked about, 4, but finds 5 rows. It refuses,
        // and the problem text is the one ChangedSinceAsked builds from both counts.
        QCOMPARE(refused.problem, RosterClear::ChangedSinceAsked(4, 5));
        QVERIFY(refused.backupFolder.isEmpty());
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb")), 5);
        QVERIFY(RosterClear::Backups(t.dir()).isEmpty());

        // With a matching count and a fixed time, the backup folder name is predictable. 09:05:07
        // on 2026-12-24 becomes the suffix 2026-12-24-090507.
        const RosterClear::Cleared done = RosterClear::ClearAll(
            t.db(), t.dir(), 5, QDateTime(QDate(2026, 12, 24), QTime(9, 5, 7)));
        QCOMPARE(done.problem, QString());
        QCOMPARE(done.people, 5);
        QCOMPARE(done.backupFolder, Paths::workFolder(t.dir(), QStringLiteral("backup")) +
                                        QStringLiteral("照片备份-2026-12-24-090507") +
                                        QDir::separator());
        // The photo folder's files are kept in the dated backup, with the list.
        QVERIFY(QFile::exists(done.backupFolder + QStringLiteral("1.jpg")));
        // Subfolders of photo keep their relative path inside the backup.
        QVERIFY(QFile::exists(done.backupFolder + QStringLiteral("sub/x.txt")));
        QVERIFY(QFile::exists(done.backupFolder + RosterClear::kListFile));
        QCOMPARE(RosterClear::Backups(t.dir()), QStringList{done.backupFolder});
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb")), 0);
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from cjjlmxb")), 0);
        // Results are reset: yjlrs sums to 0 and the one prize is marked 'N' again.
        QCOMPARE(t.scalar(QStringLiteral("select sum(yjlrs) from cjjlb")), 0);
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from cjjlb where wcbz='N'")), 1);
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from zxb")), 1); // prizes stay
        QDir photo(Paths::workFolder(t.dir(), QStringLiteral("photo")));
        QVERIFY(photo.exists());
        // The photo folder itself remains but holds no entries at all, hidden ones included.
        QVERIFY(photo.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVERIFY(QFile::exists(outside)); // never outside the photo folder
    }

    // Clearing is undone from the backup: files back in photo, rows in their
    // old order with their names; a file outside photo was never moved.
    void restoreUndoesTheClear() {
        TestInstall t;
        addFive(t);
        // Row 1 gets a given name with pdxm "N", so restore must bring back given names and not
        // just automatic ones.
        t.exec(QStringLiteral("update pztpb set xm='张三', pdxm='N' where tpid=1"));
        for (const RosterRow& r : RosterStore(t.db()).list()) {
            const QString file = Paths::workFile(t.dir(), QStringLiteral("photo"),
                                                 QStringLiteral("%1.jpg").arg(r.tpid));
            // Each photo is named by tpid and is 4 + tpid pixels wide, so its size identifies it
            // after restore: tpid 1 gives 5x4.
            QVERIFY(writePicture(file, QSize(4 + int(r.tpid), 4)));
            Query q = statement(t.db());
            q.setSql(QStringLiteral("update pztpb set pzpath= :p where iid= :i"));
            q.setParam(QStringLiteral("p"), file);
            q.setParam(QStringLiteral("i"), r.iid);
            q.execSql();
        }
        const QString outside = t.dir() + QStringLiteral("mine.jpg");
        QVERIFY(writePicture(outside, QSize(4, 4)));
        Query q = statement(t.db());
        // Row 5 now points outside photo, while 5.jpg stays inside photo with no row naming it.
        q.setSql(QStringLiteral("update pztpb set pzpath= :p where tpid=5"));
        q.setParam(QStringLiteral("p"), outside);
        q.execSql();
        const QVector<RosterRow> before = RosterStore(t.db()).list();

        // Called with no expected count or time, the clear goes ahead.
        const RosterClear::Cleared done = RosterClear::ClearAll(t.db(), t.dir());
        QCOMPARE(done.filesMoved, 5); // 5.jpg too, though its row names another file
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb")), 0);
        // A new photo 1.jpg meanwhile: the restored one takes a free name.
        QVERIFY(
            writePicture(Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("1.jpg")),
                         QSize(9, 9)));

        // Restore reads the backup folder the clear returned. It reports an empty problem and the
        // number of people restored.
        const RosterClear::Restored back = RosterClear::Restore(t.db(), t.dir(), done.backupFolder);
        QCOMPARE(back.problem, QString());
        QCOMPARE(back.people, 5);
        const QVector<RosterRow> after = RosterStore(t.db()).list();
        QCOMPARE(after.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(after[i].tpid, before[i].tpid);
            QCOMPARE(after[i].xm, before[i].xm);
            QCOMPARE(after[i].rq, before[i].rq);
            QVERIFY2(QFile::exists(after[i].pzpath), qPrintable(after[i].pzpath));
            // Rows 0 to 3 must get back their own photos, widths 5 to 8. Row 4 keeps its outside
            // file of 4x4.
            QCOMPARE(QImage(after[i].pzpath).size(), i < 4 ? QSize(5 + i, 4) : QSize(4, 4));
        }
        // 1.jpg is taken by the new 9x9 photo, so the restored file is saved as "1 (2).jpg" and
        // its row points there.
        QVERIFY(after[0].pzpath.endsWith(QStringLiteral("1 (2).jpg")));
        QCOMPARE(after[4].pzpath, outside);
        // A successful restore deletes the backup folder, so none is listed afterwards.
        QVERIFY(!QFileInfo::exists(done.backupFolder));
        QVERIFY(RosterClear::Backups(t.dir()).isEmpty());
    }

    void failedClearKeepsRowsAndFiles() {
        TestInstall t;
        addFive(t);
        const QString inPhoto =
            Paths::workFile(t.dir(), QStringLiteral("photo"), QStringLiteral("1.jpg"));
        QVERIFY(writePicture(inPhoto, QSize(4, 4)));
        // The trigger aborts any delete from cjjlmxb. SQLite row triggers fire only per deleted
        // row, so the next line adds a row to make the delete hit it.
        t.exec(QStringLiteral("create trigger boom before delete on cjjlmxb "
                              "begin select raise(abort, 'disk full'); end"));
        t.exec(QStringLiteral("insert into cjjlmxb(mc,xm,pzpath,zxnr) values('a','1','x','')"));
        // ClearAll throws DbError, and the checks below show no rows, file moves or backup folder
        // survive the failure.
        QVERIFY_THROWS_EXCEPTION(DbError, RosterClear::ClearAll(t.db(), t.dir()));
        QCOMPARE(t.scalar(QStringLiteral("select count(*) from pztpb")), 5);
        QVERIFY(QFile::exists(inPhoto));
        QVERIFY(RosterClear::Backups(t.dir()).isEmpty()); // no backup left behind
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication. These tests drive the store, model and files
// without showing any window.
QTEST_GUILESS_MAIN(TestRosterTable)
#include "tst_roster_table.moc"
