// Options, reset, launching the other programs, and the program's own formats.
#include "datastore/dbsession.h"
#include "datastore/settingsstore.h"
#include "drawsetup/core/drawoptions.h"
#include "drawsetup/core/drawreset.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/programformats.h"
#include "drawsetup/core/setupstate.h"
#include "tests/common/testinstall.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Renders the options row as one space-separated string, cjjg and gdjg as integers followed by
// sfbfback and sfbfzj as text, so a whole stored state compares in one QCOMPARE. The "15 250 N N"
// strings in saveStoresFieldsAndFlags_data have this form. Only the row the query stands on after
// open is read.
QString storedOptions(TestInstall& inst) {
    Query q = statement(inst.db());
    q.setSql("select * from qtcsb");
    q.open();
    return QString("%1 %2 %3 %4")
        .arg(q.intField("cjjg"))
        .arg(q.intField("gdjg"))
        .arg(q.textField("sfbfback"), q.textField("sfbfzj"));
}

// A stand-in program that notes its arguments next to itself and ends.
QString writeStandIn(const QString& folder, const QString& program) {
    // The path comes from Launcher::programPath, so the script lands exactly where LaunchProgram
    // looks for that program in the same folder.
    const QString path = Launcher::programPath(folder, program);
    QFile f(path);
    // An empty string means the file could not be created; callers test it with isEmpty.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The script writes its argument count ($#) to a temporary file and only then renames it to
    // "<path>.ran". A poll that sees ".ran" exist therefore always reads a complete count, never a
    // half-written file.
    f.write("#!/bin/sh\necho \"$#\" > \"$0.ran.tmp\" && mv \"$0.ran.tmp\" \"$0.ran\"\n");
    f.close();
    // Adds owner execute on top of the current permissions so the file can be run directly through
    // its #! line.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Each test builds its own TestInstall database or temporary folder. It covers saving and loading
// draw options, the reset of draw results, starting programs through Launcher, the fixed date and
// time texts, and SetupState size parsing.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void saveStoresFieldsAndFlags_data();
    void saveStoresFieldsAndFlags();
    void saveRefusesBeforeWriting_data();
    void saveRefusesBeforeWriting();
    void flagsAreSetOnlyWhenExactlyY_data();
    void flagsAreSetOnlyWhenExactlyY();
    void resetClearsResultsOnlyOnYes_data();
    void resetClearsResultsOnlyOnYes();
    void launchStartsTheProgramOfTheFolder();
    void launchOfAMissingProgramFailsQuietly();
    void formatsAreFixed();
    void stateSizesReadAsNumbers();
    void untargetableFinishIsOffUntilChosen();
};

// Each row gives the two texts as typed, the two check states and the expected storedOptions
// string, with checked written Y and unchecked N. "shortest" and "longest" sit at the accepted
// ends: 1 and 3600 for the interval, 20 and 2000 for the roll interval.
void TestOptions::saveStoresFieldsAndFlags_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("roll");
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("winner");
    QTest::addColumn<QString>("stored");
    QTest::newRow("both unchecked") << "15"
                                    << "250" << false << false << "15 250 N N";
    QTest::newRow("both checked") << "8"
                                  << "100" << true << true << "8 100 Y Y";
    QTest::newRow("shortest") << "1"
                              << "20" << true << false << "1 20 Y N";
    QTest::newRow("longest") << "3600"
                             << "2000" << false << true << "3600 2000 N Y";
}

// Checks both the raw stored row and that LoadDrawOptions gives back the same texts and flags, so
// the round trip holds as well as the stored form.
void TestOptions::saveStoresFieldsAndFlags() {
    QFETCH(QString, interval);
    QFETCH(QString, roll);
    QFETCH(bool, background);
    QFETCH(bool, winner);
    QFETCH(QString, stored);
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Field order in the braces: interval text, roll interval text, play background, play winner
    // sound.
    const OptionsSaveResult r = SaveDrawOptions(inst.db(), {interval, roll, background, winner});
    QCOMPARE(r.kind, OptionsSaveResult::Kind::Saved);
    QCOMPARE(r.message, QStringLiteral("设置成功！"));
    QCOMPARE(storedOptions(inst), stored);
    const DrawOptions back = LoadDrawOptions(inst.db());
    QCOMPARE(back.interval, interval);
    QCOMPARE(back.rollInterval, roll);
    QCOMPARE(back.playBackground, background);
    QCOMPARE(back.playWinnerSound, winner);
}

// The rows fix the order of checks. An empty interval is reported before an empty roll. Text that
// is not a 32-bit integer fails conversion before any range check. Numbers that convert are then
// refused outside the ranges: 1..3600 for the interval, and for the roll 1, 0, -100 and 2001 are
// refused.
void TestOptions::saveRefusesBeforeWriting_data() {
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("roll");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    // The enum kinds go through int because the data column is declared as int; the test compares
    // int(r.kind) against them.
    const int refused = int(OptionsSaveResult::Kind::Refused);
    const int conversion = int(OptionsSaveResult::Kind::ConversionFailed);
    QTest::newRow("both empty: interval first") << ""
                                                << "" << refused << "间隔时间不能为空！";
    QTest::newRow("roll empty") << "10"
                                << "" << refused << "滚动间隔时间不能为空！";
    // 2147483648 is one past the largest 32-bit int, so it fails conversion, while 2147483647
    // further down converts and is then refused by range.
    QTest::newRow("interval past 32 bits") << "2147483648"
                                           << "100" << conversion << "“2147483648”不是有效的整数！";
    QTest::newRow("roll pasted text") << "10"
                                      << "1e3" << conversion << "“1e3”不是有效的整数！";
    // Numbers the draw screen cannot honour.
    const QString interval = OptionTexts::kIntervalRange, roll = OptionTexts::kRollIntervalRange;
    QTest::newRow("interval 0") << "0"
                                << "100" << refused << interval;
    QTest::newRow("interval an hour and a second") << "3601"
                                                   << "100" << refused << interval;
    QTest::newRow("largest 32-bit") << "2147483647"
                                    << "100" << refused << interval;
    QTest::newRow("roll 1 ms") << "10"
                               << "1" << refused << roll;
    QTest::newRow("roll 0") << "10"
                            << "0" << refused << roll;
    QTest::newRow("roll negative") << "10"
                                   << "-100" << refused << roll;
    QTest::newRow("roll 2001") << "10"
                               << "2001" << refused << roll;
}

// Snapshots storedOptions before and after, so a refusal is shown to write nothing at all, not
// merely to report the refusal.
void TestOptions::saveRefusesBeforeWriting() {
    QFETCH(QString, interval);
    QFETCH(QString, roll);
    QFETCH(int, kind);
    QFETCH(QString, message);
    TestInstall inst;
    QVERIFY(inst.isValid());
    const QString before = storedOptions(inst);
    const OptionsSaveResult r = SaveDrawOptions(inst.db(), {interval, roll, false, false});
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(r.message, message);
    QCOMPARE(storedOptions(inst), before);
}

// The value is pasted into the update unquoted, which lets a row store SQL NULL as well as quoted
// texts.
void TestOptions::flagsAreSetOnlyWhenExactlyY_data() {
    QTest::addColumn<QString>("stored"); // SQL literal
    QTest::addColumn<bool>("set");
    QTest::newRow("Y") << "'Y'" << true;
    QTest::newRow("lower-case y") << "'y'" << false;
    QTest::newRow("empty") << "''" << false;
    QTest::newRow("NULL") << "NULL" << false;
    QTest::newRow("Y with a blank") << "'Y '" << false;
    QTest::newRow("Yes") << "'Yes'" << false;
    QTest::newRow("N") << "'N'" << false;
}

// Both flags are given the same stored value, and each must read true only for exactly 'Y'. Case,
// a trailing blank, a longer word, empty and NULL all read false.
void TestOptions::flagsAreSetOnlyWhenExactlyY() {
    QFETCH(QString, stored);
    QFETCH(bool, set);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec(QString("update qtcsb set sfbfback=%1, sfbfzj=%1").arg(stored));
    const DrawOptions o = LoadDrawOptions(inst.db());
    QCOMPARE(o.playBackground, set);
    QCOMPARE(o.playWinnerSound, set);
}

void TestOptions::resetClearsResultsOnlyOnYes_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes clears") << true;
    QTest::newRow("no keeps") << false;
}

// Fixture: three photos, two of them (tpid below 3) marked zjbz 'Y'; 一等奖 with yjlrs 1 and wcbz
// 'Y'; 二等奖 with yjlrs 1; two cjjlmxb records; and cjjg 7 as a setting that must survive.
void TestOptions::resetClearsResultsOnlyOnYes() {
    QFETCH(bool, yes);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    inst.addPrize("二等奖", 2);
    inst.exec("update pztpb set zjbz='Y' where tpid<3");
    inst.exec("update cjjlb set yjlrs=1, wcbz='Y' where mc='一等奖'");
    inst.exec("update cjjlb set yjlrs=1 where mc='二等奖'");
    inst.exec("insert into cjjlmxb(mc,xm,pxid) values('一等奖','a',1),('二等奖','b',1)");
    inst.exec("update qtcsb set cjjg=7");
    QStringList asked;
    // The callback receives the confirmation question and returns the answer. Run returns the text
    // to show, which is empty when the answer is no.
    const QString shown = DrawReset::Run(inst.db(), [&](const QString& q) {
        asked << q;
        return yes;
    });
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().startsWith(QStringLiteral("您确定要清除以前的抽奖记录吗？")));
    // "共 2 条" counts the two cjjlmxb records inserted above.
    QVERIFY2(asked.first().contains(QStringLiteral("共 2 条中奖记录")), qPrintable(asked.first()));
    QCOMPARE(shown, yes ? QStringLiteral("清除成功，可以进行抽奖了！") : QString());
    // With yes every result goes: no records, no marked photos, a yjlrs sum of 0 and both cjjlb
    // rows back to 'N'. With no the 2, 2, 1+1 and the single 'N' of 二等奖 stay.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), yes ? 0 : 2);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), yes ? 0 : 2);
    QCOMPARE(inst.scalar("select sum(yjlrs) from cjjlb"), yes ? 0 : 2);
    QCOMPARE(inst.scalar("select count(*) from cjjlb where wcbz='N'"), yes ? 2 : 1);
    // Prizes, roster and settings stay.
    QCOMPARE(inst.scalar("select count(*) from zxb"), 2);
    QCOMPARE(inst.scalar("select count(*) from pztpb"), 3);
    QCOMPARE(inst.scalar("select cjjg from qtcsb"), 7);
}

void TestOptions::launchStartsTheProgramOfTheFolder() {
#ifdef Q_OS_WIN
    QSKIP("the stand-in is a shell script");
#endif
    // The folder name holds non-ASCII text and a space, so the path must reach the started program
    // as one piece.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/安装 目录";
    QVERIFY(QDir().mkpath(folder));
    const QString path = writeStandIn(folder, Launcher::kConverter);
    QVERIFY(!path.isEmpty());
    QString why;
    QVERIFY2(Launcher::LaunchProgram(folder, Launcher::kConverter, &why), qPrintable(why));
    // The program runs on its own, so the test polls for its ".ran" file for up to 20 s instead of
    // expecting it at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path + ".ran"), 20000);
    QFile ran(path + ".ran");
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // "0" is the script's $#, so the program was started with no arguments.
    QCOMPARE(ran.readAll().trimmed(), QByteArray("0")); // no arguments
}

// A missing program makes LaunchProgram return false, and the reason names the program and says it
// does not exist.
void TestOptions::launchOfAMissingProgramFailsQuietly() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    QVERIFY(!Launcher::LaunchProgram(dir.path(), Launcher::kDrawProgram, &why));
    QVERIFY2(why.contains("does not exist"), qPrintable(why));
    QVERIFY(why.contains(Launcher::kDrawProgram));
}

// Dates are only "yyyy-MM-dd" with padding, so a dotted day-first text and month 13 both give an
// invalid QDate. Times pad minutes and seconds but not the hour: 9:05:03, 21:00:00.
void TestOptions::formatsAreFixed() {
    QCOMPARE(ProgramFormats::dateText(QDate(2009, 1, 5)), QStringLiteral("2009-01-05"));
    QCOMPARE(ProgramFormats::parseDate("2009-01-05"), QDate(2009, 1, 5));
    QVERIFY(!ProgramFormats::parseDate("05.01.2009").isValid());
    QVERIFY(!ProgramFormats::parseDate("2009-13-05").isValid());
    QCOMPARE(ProgramFormats::timeText(QTime(9, 5, 3)), QStringLiteral("9:05:03"));
    QCOMPARE(ProgramFormats::timeText(QTime(21, 0, 0)), QStringLiteral("21:00:00"));
    QCOMPARE(ProgramFormats::parseTime("9:05:03"), QTime(9, 5, 3));
}

// A size reads 0 both when unset and when its text is not a number ("abc"); "640" reads 640.
void TestOptions::stateSizesReadAsNumbers() {
    SetupState g;
    QCOMPARE(g.convertWidthValue(), 0);
    g.convertWidth = "640";
    g.convertHeight = "abc";
    QCOMPARE(g.convertWidthValue(), 640);
    QCOMPARE(g.convertHeightValue(), 0);
}

// untargetableFinish starts false, and a saved true persists. A later save refused for an empty
// interval leaves it true, so the flag changes only together with a successful save.
void TestOptions::untargetableFinishIsOffUntilChosen() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    QVERIFY(!LoadDrawOptions(inst.db()).untargetableFinish);
    DrawOptions o = LoadDrawOptions(inst.db());
    o.untargetableFinish = true;
    QCOMPARE(SaveDrawOptions(inst.db(), o).kind, OptionsSaveResult::Kind::Saved);
    QVERIFY(LoadDrawOptions(inst.db()).untargetableFinish);
    // Reads the flag under SettingKeys::kUntargetableFinish through the object openAnother
    // returns, so the stored value is seen apart from the first db handle.
    QVERIFY(SettingsStore(*inst.openAnother()).flag(SettingKeys::kUntargetableFinish, false));
    o.untargetableFinish = false;
    o.interval.clear(); // refused: nothing is written
    QCOMPARE(SaveDrawOptions(inst.db(), o).kind, OptionsSaveResult::Kind::Refused);
    QVERIFY(LoadDrawOptions(inst.db()).untargetableFinish);
}

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_drawsetup_options.moc"
