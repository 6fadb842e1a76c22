// The draw screen as the operator uses it, offscreen.
#include "datastore/dbsession.h"
#include "datastore/dbtexts.h"
#include "datastore/drawlogstore.h"
#include "datastore/lookstore.h"
#include "datastore/prizestore.h"
#include "datastore/settingsstore.h"
#include "datastore/transaction.h"
#include "datastore/winnerstore.h"
#include "drawlog/core/drawlogcheck.h"
#include "drawscreen/core/winnerslist.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/photoframe.h"
#include "drawscreen/ui/photogrid.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/singleinstance.h"
#include "imaging/photocache.h"
#include "installpaths/paths.h"
#include "player/musicplayer.h"
#include "player/ui/playerpanel.h"
#include "stage/stagepreview.h"
#include "tests/common/photofiles.h"
#include "tests/common/testinstall.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Writes count photo files of 40x60 pixels through WritePhotoFiles. A QVERIFY failure here returns
// only from this helper: QTest records the failure, but the calling test goes on with fewer photos
// on disk.
void writePhotos(const TestInstall& inst, int count) {
    QVERIFY(WritePhotoFiles(inst, count, QSize(40, 60)));
}

// Wraps a DrawScreen built on the install's database and folder. Every message and question hook
// is replaced by a recorder that logs its text and returns the preset answer, so no dialog ever
// blocks. The stage reads its time from the clock field, so holds and retries move on only when a
// test adds to clock and ticks the stage.
struct Screen {
    // The window is built in the initializer, and the hooks are set in the body, before show().
    // The lambdas capture this, so they must not be called after the Screen is destroyed.
    explicit Screen(TestInstall& inst) : window(inst.db(), inst.dir()) {
        window.hooks.showMessage = [this](const QString& m) { messages << m; };
        window.hooks.showError = [this](const QString& m) { errors << m; };
        // Every question hook appends its text to questions, whichever kind of question it is, so
        // tests can count and compare all of them in the order they were asked.
        window.hooks.askQuestion = [this](const QString& q) {
            questions << q;
            return answer;
        };
        window.hooks.askYesNoCancel = [this](const QString& q) {
            questions << q;
            return choice;
        };
        window.hooks.askFinal = [this](const QString& q) {
            questions << q;
            return finalAnswer;
        };
        // With this clock in place, nothing that depends on time happens by itself. It happens
        // only when the test moves clock and calls stageTick or afterTheHold.
        window.stage().setClock([this] { return clock; });
        // Shown so that the isVisible checks on the window and its children mean something.
        // childAt and grab also need the window laid out.
        window.show();
    }
    // One rolling step once the upcoming photos are prepared.
    void roll() {
        // Waits for the prefetcher first, so the tick finds the next photo ready. The tests then
        // expect a non-null photo or a card after every roll.
        window.prefetcher().waitForIdle();
        window.rollTick();
    }
    // The time the winner stays on the screen before presses count again.
    void afterTheHold() {
        // Moves the clock by exactly one holdMs and ticks once. The tests use this to reach the
        // moment when presses count again, without depending on the value of holdMs.
        clock += window.stage().holdMs();
        window.stageTick();
    }
    DrawScreen window;
    qint64 clock = 0;
    QStringList messages, errors, questions;
    // The answer to a plain question, returned by askQuestion.
    bool answer = false;
    // The answer to the second, final question, returned by askFinal. closeQuestionClearsResults
    // sets it per row.
    bool finalAnswer = false;
    // Defaults to Cancel, which strayEscapeWhileRollingStaysInTheDraw relies on as the box's
    // default answer.
    MessageHooks::Choice choice = MessageHooks::Choice::Cancel;
};

} // namespace

// Each slot builds its own TestInstall, so no database or files pass from one test to the next. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestDrawScreen : public QObject {
    Q_OBJECT
private slots:
    void spaceTwiceStoresAWinner();
    void pressesRightAfterAWinnerAreIgnored();
    void autoStopBeforeAnyPhotoWaitsForOne();
    void layoutScalesFromTheStoredLook();
    void realContentFitsTheScreen_data();
    void realContentFitsTheScreen();
    void closeQuestionClearsResults_data();
    void closeQuestionClearsResults();
    void strayEscapeWhileRollingStaysInTheDraw();
    void presenterForwardButtonActsAsSpace_data();
    void presenterForwardButtonActsAsSpace();
    void openingAndLeavingWithoutADrawWritesNothing();
    void photosThatCannotBeReadStillRollAndWin();
    void namesFollowTheirSettings_data();
    void namesFollowTheirSettings();
    void missingDatabaseNamesTheFile();
    void playlistLoadsInPlayOrder();
    void secondInstanceRaisesTheFirst();
    void untargetableFinishRestsOnTheRecordedWinner();
    void idleScreenPreparesTheCacheAndADamagedOneChangesNothing();
    void lockedDatabaseShowsSavingNeverAFalseWinner();
    void lastStoredWinnerIsShownAtStart();
    void voidingTheWinnerOnTheScreenClearsTheStage();
    void theEndCanBePhotographed();
    void previewPaintsWhatTheScreenShows_data();
    void previewPaintsWhatTheScreenShows();
    void severalWinnersShowTogether();
    void untargetableFinishRestsOnTheWholeGroup();
    void gridNamesReadFromTheBackOfTheHall_data();
    void gridNamesReadFromTheBackOfTheHall();
};

void TestDrawScreen::spaceTwiceStoresAWinner() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 5);
    inst.addPhotos(5);
    inst.addPrize("一等奖", 2);
    Screen s(inst);
    // Before any draw, the caption counts the first of the prize's two draws. The start button
    // shows, and the photo frame stays hidden until a roll begins.
    QCOMPARE(s.window.captionText(), QStringLiteral("一等奖(1/2)"));
    QVERIFY(s.window.startButton()->isVisible());
    QVERIFY(!s.window.photoFrame()->isVisible());

    // The first Space starts the roll. The start button hides and the frame shows, and the engine
    // and the window agree that a roll is under way.
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(s.window.engine().isRolling());
    QVERIFY(!s.window.startButton()->isVisible());
    QVERIFY(s.window.photoFrame()->isVisible());
    QVERIFY(s.window.isRolling());
    s.roll();
    QVERIFY(!s.window.photoFrame()->photo().isNull());
    // Taken before the stopping press, so the test can check that the photo on the screen at the
    // stop is the one that gets flagged.
    const qint64 shown = s.window.engine().currentPhotoNo();
    QVERIFY(shown >= 1);

    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(!s.window.engine().isRolling());
    QVERIFY(!s.window.isRolling());
    QVERIFY(s.window.startButton()->isVisible());
    // After the stop, the stage is holding. The counts below are read while the hold is still on,
    // which shows that storing does not wait for it to end.
    QVERIFY(s.window.stage().isHolding());
    // Stored at once, before the hold is over.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    // Exactly one row flagged 'Y', and it must be the photo shown at the stop. Any other flagged
    // photo would leave this count at zero.
    QCOMPARE(
        inst.scalar(QString("select count(*) from pztpb where zjbz='Y' and tpid=%1").arg(shown)),
        1);
    // The counter still reads 1/2 after the win. It moves to 2/2 only when the next draw starts,
    // as the next test checks.
    QCOMPARE(s.window.captionText(), QStringLiteral("一等奖(1/2)"));
    QVERIFY(s.errors.isEmpty());
    QVERIFY(s.messages.isEmpty());
}

void TestDrawScreen::pressesRightAfterAWinnerAreIgnored() {
    // Space, Space, and Space again 0.15 s later: the third is a double tap,
    // not the next draw, and nobody wins by the automatic stop of a roll
    // nobody started.
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 2);
    Screen s(inst);
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(s.window.stage().isHolding());
    // The clock moves 150 ms with no stageTick in between, so the hold set by the stop is still in
    // force for the presses that follow.
    s.clock += 150;
    QTest::keyClick(&s.window, Qt::Key_Space);
    // Called directly as a start-button click and as the timer's automatic stop. Like the key,
    // both must be dropped while the stage holds, and neither may record a second winner.
    s.window.onStartClicked();
    s.window.autoStop();
    QVERIFY(!s.window.engine().isRolling());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    s.afterTheHold();
    QVERIFY(!s.window.engine().isRolling()); // the ignored presses were not kept
    // Only a press after the hold starts the second draw, and the caption's counter moves to 2/2
    // at that point.
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(s.window.engine().isRolling());
    QCOMPARE(s.window.captionText(), QStringLiteral("一等奖(2/2)"));
}

void TestDrawScreen::autoStopBeforeAnyPhotoWaitsForOne() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    inst.exec("update qtcsb set cjjg=0, gdjg=0"); // no automatic stop, fastest rolling
    Screen s(inst);
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.window.autoStop(); // fires before the first photo
    // An automatic stop that comes before any photo has been shown must not pick a winner. The
    // roll goes on and nothing is stored.
    QVERIFY(s.window.engine().isRolling());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    s.roll(); // the first photo appears and is the winner
    QVERIFY(!s.window.engine().isRolling());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    // The photo flagged as won must be the one the engine shows. That means the stop that had
    // waited was carried out on the first photo that appeared.
    QCOMPARE(inst.scalar("select tpid from pztpb where zjbz='Y'"),
             s.window.engine().currentPhotoNo());
}

void TestDrawScreen::realContentFitsTheScreen_data() {
    // Four screen sizes, from 4:3 up to a 4K panel, so the layout is checked both small and large.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

void TestDrawScreen::realContentFitsTheScreen() {
    QFETCH(QSize, screen);
    TestInstall inst;
    QVERIFY(inst.isValid());
    // A very long title, so that the label must wrap and then cut its text.
    inst.exec(
        "update ztb set btmc='泰沃软件科技有限公司二〇二六年度年终总结表彰大会暨新春联欢晚会幸运大"
        "抽奖活动现场', ztdx=48");
    inst.addPhotos(2);
    // A long prize name, so the caption is forced to its widest.
    inst.addPrize("特别贡献奖（由董事会特别提名的年度最佳团队与个人）", 1);
    inst.exec("update ztb set ztdx=60"); // as large as the font page allows
    Screen s(inst);
    s.window.resize(screen);
    DrawScreen& w = s.window;
    const QRect all(QPoint(0, 0), screen);
    const QRect trophy = w.trophy()->geometry();
    const QRect frame = w.photoFrame()->geometry();
    const QRect title = w.titleLabel()->geometry();
    const QRect caption = w.prizeCaption()->geometry();
    const QRect hint = w.hintLabel()->geometry();
    // Each element must lie wholly inside the screen rectangle. On failure the message gives the
    // geometry that breaks the rule, as x,y and width x height.
    for (const QRect& r : {trophy, frame, title, caption, hint, w.startButton()->geometry()})
        QVERIFY2(all.contains(r),
                 qPrintable(
                     QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    QVERIFY(title.right() < hint.left() && title.right() < trophy.left()); // never over them
    QVERIFY(!hint.intersects(trophy));                                     // beside the trophy
    QCOMPARE(w.hintLabel()->text(), QStringLiteral("点击奖杯查询中奖名单"));
    // A long title takes two lines before it is cut; each line fits.
    const QStringList lines = w.titleLabel()->text().split('\n');
    QVERIFY(lines.size() <= 2);
    for (const QString& line : lines)
        QVERIFY(QFontMetrics(w.titleLabel()->textFont()).horizontalAdvance(line) <= title.width());
    QVERIFY(title.bottom() < frame.top());
    // The caption: centred under the frame, on the screen, its counter shown,
    // before the start button.
    QVERIFY(w.captionText().endsWith(QStringLiteral("(1/1)")));
    // A tolerance of one pixel allows for rounding when the caption is centred under the frame.
    QVERIFY(qAbs(caption.center().x() - frame.center().x()) <= 1);
    QVERIFY(caption.top() > frame.bottom());
    QVERIFY(caption.bottom() <= screen.height());
    QVERIFY(caption.right() < w.startButton()->x());
    // childAt returns the topmost widget at that point. If another widget covered the trophy's
    // centre, a click there would not reach the trophy.
    QVERIFY(w.childAt(trophy.center()) == w.trophy()); // on top, so a click reaches it
    // Where the check-in's code would go, it covers nothing.
    const QRect code = w.stageGeometry().freeSpot(80, 320, 18);
    QVERIFY(!code.isEmpty());
    for (const QRect& r : {trophy, frame, title, caption, hint})
        QVERIFY(!code.intersects(r));
}

void TestDrawScreen::layoutScalesFromTheStoredLook() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // Stored look values in designed-size pixels: a frame at 100,50 of 400x300, and the title at
    // 20,10 with font size 20.
    inst.exec(
        "update ztb set zpleft=100, zptop=50, zpcd=400, zpkd=300, leftr=20, topr=10, ztdx=20");
    Screen s(inst);
    // Before any resize the geometry equals the stored numbers, so at this size the scale factor
    // is one.
    QCOMPARE(s.window.photoFrame()->geometry(), QRect(100, 50, 400, 300));
    QCOMPARE(s.window.titleLabel()->pos(), QPoint(20, 10));
    const int size = s.window.titleLabel()->textFont().pixelSize();
    // Doubling both designed dimensions gives a factor of exactly two, whatever their values.
    // Worked: 100,50 400x300 becomes 200,100 800x600, and the title at 20,10 moves to 40,20.
    s.window.resize(2 * DrawScreen::kDesignedWidth, 2 * DrawScreen::kDesignedHeight);
    QCOMPARE(s.window.photoFrame()->geometry(), QRect(200, 100, 800, 600));
    QCOMPARE(s.window.titleLabel()->pos(), QPoint(40, 20));
    // The font scales too, within one pixel of double the size, to allow for rounding.
    QVERIFY(qAbs(s.window.titleLabel()->textFont().pixelSize() - 2 * size) <= 1);
    s.window.resize(DrawScreen::kDesignedWidth, DrawScreen::kDesignedHeight);
    // After resizing back, the geometry is exactly the stored values again. Scaling is therefore
    // worked out from the look each time, not built up from the previous size.
    QCOMPARE(s.window.photoFrame()->geometry(), QRect(100, 50, 400, 300));
    // The trophy stays reachable even where the stored frame puts it outside.
    inst.exec("update ztb set zpleft=600");
    // A fresh Screen is built so that it reads the changed zpleft. Its trophy must still lie
    // within the window even though the frame has moved right.
    Screen wide(inst);
    const QRect trophy = wide.window.trophy()->geometry();
    QVERIFY(QRect(QPoint(0, 0), wide.window.size()).contains(trophy));
}

void TestDrawScreen::closeQuestionClearsResults_data() {
    // Each row gives the answer to the first question (the choice), the answer to the second
    // question, whether the window should close, and whether the stored results should be cleared.
    // Only Yes leads to the second question. Worked: Yes and then false keeps the window open and
    // clears nothing.
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("finalAnswer"); // the second question, naming the count
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("是, then 是: clears") << int(MessageHooks::Choice::Yes) << true << true << true;
    QTest::newRow("是, then 取消: stays")
        << int(MessageHooks::Choice::Yes) << false << false << false;
    QTest::newRow("否: keeps") << int(MessageHooks::Choice::No) << true << true << false;
    QTest::newRow("取消: stays") << int(MessageHooks::Choice::Cancel) << true << false << false;
}

void TestDrawScreen::closeQuestionClearsResults() {
    QFETCH(int, choice);
    QFETCH(bool, finalAnswer);
    QFETCH(bool, closes);
    QFETCH(bool, cleared);
    // The expected counts depend only on whether clearing happened: 0 if it did and 1 if not.
    const bool answer = cleared;
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    Screen s(inst);
    s.choice = MessageHooks::Choice(choice);
    s.finalAnswer = finalAnswer;
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    // The hold is ended before Escape, so the question is asked from the idle stage and not during
    // the hold after the win.
    s.afterTheHold();
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QCOMPARE(s.questions.first(), QStringLiteral("您要清除保存了的中奖记录吗？"));
    // value(1) gives an empty string if no second question was asked, so a missing question fails
    // the compare instead of indexing past the end. The expected text is built for one stored
    // winner.
    if (s.choice == MessageHooks::Choice::Yes)
        QCOMPARE(s.questions.value(1), Stage::clearQuestion(1));
    QCOMPARE(s.window.isVisible(), !closes);
    // The same one draw shows in three places: the row in cjjlmxb, the 'Y' flag in pztpb and yjlrs
    // in cjjlb. All three must reset together, or none of them.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), answer ? 0 : 1);
    QCOMPARE(inst.scalar("select count(*) from pztpb where zjbz='Y'"), answer ? 0 : 1);
    QCOMPARE(inst.scalar("select yjlrs from cjjlb"), answer ? 0 : 1);
}

void TestDrawScreen::strayEscapeWhileRollingStaysInTheDraw() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    Screen s(inst); // the answer is the box's default: 取消
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Escape);
    // Escape during the roll asks once. With Cancel, the window stays and the roll is untouched.
    QCOMPARE(s.questions.size(), 1);
    QVERIFY(s.window.isVisible());
    QVERIFY(s.window.engine().isRolling());
    QVERIFY(s.window.isRolling());
    // The draw goes on and the next Escape asks again.
    QTest::keyClick(&s.window, Qt::Key_Space);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    s.afterTheHold();
    // No closes the window without clearing anything, so the one stored winner survives.
    s.choice = MessageHooks::Choice::No;
    QTest::keyClick(&s.window, Qt::Key_Escape);
    QCOMPARE(s.questions.size(), 2);
    QVERIFY(!s.window.isVisible());
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
}

void TestDrawScreen::presenterForwardButtonActsAsSpace_data() {
    // Keys that a presenter remote sends for "forward". The test expects each of them to behave
    // exactly like Space.
    QTest::addColumn<int>("key");
    QTest::newRow("PageDown") << int(Qt::Key_PageDown);
    QTest::newRow("Right") << int(Qt::Key_Right);
}

void TestDrawScreen::presenterForwardButtonActsAsSpace() {
    QFETCH(int, key);
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    Screen s(inst);
    // The int column is cast back to Qt::Key for keyClick.
    QTest::keyClick(&s.window, Qt::Key(key));
    QVERIFY(s.window.engine().isRolling());
    s.roll();
    QTest::keyClick(&s.window, Qt::Key(key));
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    // The other presenter buttons do nothing to the draw.
    s.afterTheHold();
    // Sent after the hold, so any key that started a roll would show up here. The window staying
    // visible also shows that none of them acted like Escape.
    for (Qt::Key other : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_B, Qt::Key_Period})
        QTest::keyClick(&s.window, other);
    QVERIFY(!s.window.engine().isRolling());
    QVERIFY(s.window.isVisible());
}

void TestDrawScreen::openingAndLeavingWithoutADrawWritesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    {
        Screen first(inst); // the first start points the paths here
        // No keeps stored results if the close asks about them.
        first.choice = MessageHooks::Choice::No;
        first.window.close();
    }
    // Reads the whole database file, or an empty array if it cannot be opened.
    const auto bytes = [&inst] {
        QFile f(inst.dbFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The snapshot is taken after the first screen has come and gone, so whatever that first start
    // wrote is part of the baseline.
    const QByteArray before = bytes();
    const QDateTime modified = QFileInfo(inst.dbFile()).lastModified();
    Screen s(inst);
    s.choice = MessageHooks::Choice::No;
    s.window.close();
    // Opening and closing the screen again must leave both the bytes and the modification time of
    // the database unchanged.
    QCOMPARE(bytes(), before);
    QCOMPARE(QFileInfo(inst.dbFile()).lastModified(), modified);
}

void TestDrawScreen::photosThatCannotBeReadStillRollAndWin() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 4);
    inst.addPhotos(4);
    inst.addPrize("一等奖", 4);
    // Two photos point at something that never ends or never answers.
    inst.exec(QStringLiteral("update pztpb set pzpath='/dev/zero' where tpid=2"));
#ifdef Q_OS_UNIX
    const QString pipe = inst.dir() + "photo/pipe.jpg";
    // A FIFO with no writer never answers a read. It exists only on Unix, so elsewhere only photo
    // 2 is unreadable. mkfifo must return 0, or the test stops here.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The path is bound as a parameter rather than pasted into the SQL, so the folder name needs
    // no quoting.
    Query q = statement(inst.db());
    q.setSql(QStringLiteral("update pztpb set pzpath= :p where tpid=3"));
    q.setParam(QStringLiteral("p"), pipe);
    q.execSql();
#endif
    QSet<qint64> winners;
    QSet<QString> cards;
    {
        Screen s(inst);
        for (int draw = 0; draw < 4; ++draw) {
            QTest::keyClick(&s.window, Qt::Key_Space);
            QVERIFY(s.window.engine().isRolling());
            // Twelve steps per draw. After each step the frame must show either a decoded photo or
            // a card, and the names shown on cards are collected.
            for (int tick = 0; tick < 12; ++tick) {
                s.roll();
                PhotoFrame* frame = s.window.photoFrame();
                QVERIFY(!frame->photo().isNull() || frame->showsCard());
                if (frame->showsCard())
                    cards << frame->name();
            }
            QTest::keyClick(&s.window, Qt::Key_Space); // Space always stops the roll
            QVERIFY(!s.window.engine().isRolling());
            // Four draws for a prize of four with four photos. For the set to equal all four
            // numbers, no photo may win twice, and the unreadable photos 2 and 3 must be able to
            // win as well.
            winners << s.window.engine().currentPhotoNo();
            s.afterTheHold();
        }
        QVERIFY(s.errors.isEmpty());
    } // and the window goes away without waiting for anything
    QCOMPARE(winners, (QSet<qint64>{1, 2, 3, 4})); // every one of them could win
    // Photo 2 keeps the default name 员工2, and it can only be shown on a card, because /dev/zero
    // never yields an image.
    QVERIFY(cards.contains(QStringLiteral("员工2")));
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 4);
}

void TestDrawScreen::namesFollowTheirSettings_data() {
    // One row keeps the default settings, and the other turns off both the rolling name and the
    // winner name.
    QTest::addColumn<bool>("shown");
    QTest::newRow("on (the default)") << true;
    QTest::newRow("off") << false;
}

void TestDrawScreen::namesFollowTheirSettings() {
    QFETCH(bool, shown);
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    // Renaming photo 2 means the final check covers both a name taken from the roster row and the
    // default 员工N pattern.
    inst.exec("update pztpb set xm='欧阳娜娜' where tpid=2");
    inst.addPrize("一等奖", 1);
    if (!shown) {
        // Both flags are set through separate SettingsStore temporaries before the Screen is
        // built, which reads them.
        SettingsStore(inst.db()).setFlag(SettingKeys::kShowRollingName, false);
        SettingsStore(inst.db()).setFlag(SettingKeys::kShowWinnerName, false);
    }
    Screen s(inst);
    PhotoFrame* frame = s.window.photoFrame();
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QCOMPARE(frame->nameStyle(),
             shown ? PhotoFrame::NameStyle::Rolling : PhotoFrame::NameStyle::None);
    QTest::keyClick(&s.window, Qt::Key_Space);
    QCOMPARE(frame->nameStyle(),
             shown ? PhotoFrame::NameStyle::Winner : PhotoFrame::NameStyle::None);
    // The name is the roster's, for the photo that won.
    const qint64 winner = s.window.engine().currentPhotoNo();
    // Whether or not names are shown, the frame holds the winner's roster name. Photo 2 gives
    // 欧阳娜娜, and photo N otherwise gives 员工N.
    QCOMPARE(frame->name(),
             winner == 2 ? QStringLiteral("欧阳娜娜") : QStringLiteral("员工%1").arg(winner));
}

void TestDrawScreen::missingDatabaseNamesTheFile() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    // The test's own connection is closed before the file is removed, so the open connection does
    // not stand in the way of the removal.
    inst.db().connection.close();
    QFile::remove(inst.dbFile());
    Screen s(inst);
    QCOMPARE(s.errors.size(), 1);
    // The error must begin with the expected text quoting the missing path in native separators.
    // QVERIFY2 prints the actual message if it does not.
    QVERIFY2(s.errors.first().startsWith(QStringLiteral("找不到数据库文件“") +
                                         QDir::toNativeSeparators(inst.dbFile()) + "”"),
             qPrintable(s.errors.first()));
    // The screen must report the file as missing, not create an empty database in its place.
    QVERIFY(!QFile::exists(inst.dbFile()));
    QTest::keyClick(&s.window, Qt::Key_Space); // no connection: an error, no crash
    // With no connection, Space adds a second error with the fixed no-connection text, and the
    // test expects no crash.
    QCOMPARE(s.errors.size(), 2);
    QCOMPARE(s.errors.last(), DbTexts::noConnection());
}

void TestDrawScreen::playlistLoadsInPlayOrder() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.exec("update qtcsb set one=1, sfbfback='N'");
    // The rows are inserted with pxid 2 first, so a list that followed insertion order would come
    // out reversed.
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/b.wav','b.wav',2)");
    inst.exec("insert into yyb(yypath,wjm,pxid) values('/m/a.wav','a.wav',1)");
    Screen s(inst);
    // The list is expected in pxid order, a.wav and then b.wav. The paths do not exist on disk,
    // and the expected list does not depend on that.
    QCOMPARE(s.window.musicPanel()->player()->playlist(), (QStringList{"/m/a.wav", "/m/b.wav"}));
    QVERIFY(s.window.musicPanel()->player()->loopPlaylist());
    QVERIFY(s.window.musicPanel()->isHidden());
}

void TestDrawScreen::secondInstanceRaisesTheFirst() {
    TestInstall inst;
    SingleInstance first(inst.dir());
    // The first instance for this folder claims it. The spy is attached before the second instance
    // tries, so the signal cannot be missed.
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(inst.dir());
    QVERIFY(!second.claim());
    // wait runs the event loop for up to 2 s until the second instance's failed claim reaches the
    // first as raiseRequested.
    QVERIFY(raised.wait(2000));
    // Another installation folder is another draw.
    TestInstall other;
    SingleInstance elsewhere(other.dir());
    // A different folder can be claimed while the first claim is still held, so instances are kept
    // apart per folder.
    QVERIFY(elsewhere.claim());
}

void TestDrawScreen::untargetableFinishRestsOnTheRecordedWinner() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 6);
    inst.addPhotos(6);
    inst.addPrize("一等奖", 2);
    SettingsStore(inst.db()).setFlag(SettingKeys::kUntargetableFinish, true);
    Screen s(inst);
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    // Stored at the press, before the screen shows it.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    const qint64 winner = inst.scalar("select tpid from pztpb where zjbz='Y'");
    QVERIFY(s.window.isFinishing());
    QCOMPARE(s.window.stage().state(), Stage::State::SlowingDown);
    QVERIFY(!s.window.isRolling());
    // The press comes while the stage is slowing down, and no second winner may come of it.
    QTest::keyClick(&s.window, Qt::Key_Space); // ignored until the roll has come to rest
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);

    int steps = 0;
    QSet<qint64> passed;
    // Capped at 200 steps, so a finish that never comes to rest fails the test instead of hanging
    // it. Each step first waits for the prefetcher, as roll() does.
    while (s.window.isFinishing() && steps < 200) {
        s.window.prefetcher().waitForIdle();
        s.window.finishTick();
        passed << s.window.engine().currentPhotoNo();
        ++steps;
    }
    QVERIFY(!s.window.isFinishing());
    // More than two distinct photos passing shows that the roll went through further photos before
    // resting, rather than jumping straight to the winner.
    QVERIFY2(passed.size() > 2, "the roll slows down through further photos");
    // The finish must rest on the photo already recorded as the winner, not on whatever happened
    // to be rolling.
    QCOMPARE(s.window.engine().currentPhotoNo(), winner);
    QCOMPARE(s.window.photoFrame()->name(), QStringLiteral("员工%1").arg(winner));
    const QImage& shown = s.window.photoFrame()->photo();
    QVERIFY(!shown.isNull());
    // The written test photos are coloured by photo number, so the hue at the centre shows that
    // the picture, not only the name, is the winner's. The tolerance is 8 degrees.
    const QColor seen = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    QVERIFY2(std::abs(seen.hsvHue() - PhotoColour(winner).hsvHue()) <= 8,
             qPrintable(QString("hue %1 for photo %2").arg(seen.hsvHue()).arg(winner)));
    QVERIFY(s.window.stage().isHolding());
    s.afterTheHold();
    QVERIFY(!s.window.engine().isRolling()); // the Space pressed meanwhile was not kept
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(s.window.engine().isRolling());
    QCOMPARE(s.window.captionText(), QStringLiteral("一等奖(2/2)"));
    QVERIFY(s.errors.isEmpty());
}

void TestDrawScreen::idleScreenPreparesTheCacheAndADamagedOneChangesNothing() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 4);
    inst.addPhotos(4);
    inst.addPrize("一等奖", 1);
    Screen s(inst);
    // Called directly, standing in for the idle screen starting the cache once its size settles.
    // The builder is given up to 60 s to finish.
    s.window.startCacheWork(); // what the idle screen does once its size settles
    QVERIFY(s.window.cacheBuilder().waitForDone(60000));
    const PhotoCache cache(PhotoCache::folderOf(inst.dir()));
    QSize box;
    bool enlarge = false;
    // The cache stores the box and the enlarge flag it was built for. They must match the
    // prefetcher's box, or cached entries would be the wrong size for the roll.
    QVERIFY(cache.rememberedBox(&box, &enlarge));
    QCOMPARE(box, s.window.prefetcher().box());
    // Every photo must load from the cache at that box.
    for (int i = 1; i <= 4; ++i)
        QVERIFY(
            !cache
                 .load(Paths::workFile(inst.dir(), "photo", QString("%1.jpg").arg(i)), box, enlarge)
                 .isNull());
    // Every entry damaged: the draw rolls from the photos and stores its winner.
    QDirIterator it(cache.folder(), {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    // Every cached .jpg under the cache folder, including its subfolders, is overwritten with
    // bytes that are not an image.
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    QTest::keyClick(&s.window, Qt::Key_Space);
    // Starting the roll pauses the cache builder.
    QVERIFY(s.window.cacheBuilder().isPaused()); // the cores are the roll's now
    s.roll();
    // Even with the cache entries damaged, the roll shows a real photo, and the stop stores the
    // photo that was on screen.
    QVERIFY(!s.window.photoFrame()->photo().isNull());
    QTest::keyClick(&s.window, Qt::Key_Space);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    QCOMPARE(inst.scalar("select tpid from pztpb where zjbz='Y'"),
             s.window.engine().currentPhotoNo());
    // Once the roll has stopped, the builder is expected to run again.
    QVERIFY(!s.window.cacheBuilder().isPaused());
    QVERIFY(s.errors.isEmpty());
}

void TestDrawScreen::lockedDatabaseShowsSavingNeverAFalseWinner() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 2);
    Screen s(inst);
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    // Another program holds the write lock when the stop comes.
    auto other = inst.openAnother();
    QVERIFY(other);
    auto held = std::make_unique<Transaction>(other->connection);
    QTest::keyClick(&s.window, Qt::Key_Space);
    // While the save cannot go through, the stage stays in Saving and shows the saving caption. No
    // winner style and no name are shown, so nobody on screen is seen to win before anything is
    // stored.
    QCOMPARE(s.window.stage().state(), Stage::State::Saving);
    QVERIFY(s.window.statusLabel()->isVisible());
    QCOMPARE(s.window.statusLabel()->text(), DrawEngine::kSavingCaption);
    QVERIFY(s.window.photoFrame()->nameStyle() != PhotoFrame::NameStyle::Winner);
    QVERIFY(s.window.nameLabel()->text().isEmpty());
    QTest::keyClick(&s.window, Qt::Key_Space); // ignored while saving
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 0);
    // One retry interval later, the tick retries while the lock is still held, and the stage is
    // still Saving.
    s.clock += Stage::kSaveRetryMs;
    s.window.stageTick(); // still locked: still saving
    QCOMPARE(s.window.stage().state(), Stage::State::Saving);
    // Committing and then releasing the transaction frees the lock. The next retry interval then
    // stores the winner and moves the stage to ShowingWinner.
    held->commit();
    held.reset();
    s.clock += Stage::kSaveRetryMs;
    s.window.stageTick();
    QCOMPARE(s.window.stage().state(), Stage::State::ShowingWinner);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 1);
    QVERIFY(!s.window.statusLabel()->isVisible());
    // The name now shown must belong to the photo that was flagged when the save finally went
    // through.
    QCOMPARE(s.window.photoFrame()->name(),
             QStringLiteral("员工%1").arg(inst.scalar("select tpid from pztpb where zjbz='Y'")));
    QCOMPARE(s.window.photoFrame()->nameStyle(), PhotoFrame::NameStyle::Winner);
    QVERIFY(s.errors.isEmpty());
}

void TestDrawScreen::lastStoredWinnerIsShownAtStart() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 2);
    {
        // A draw screen that stored a winner and was killed before showing it.
        DrawEngine engine(inst.db());
        engine.setHighestPhotoNo(3);
        QCOMPARE(engine.press().outcome, DrawEngine::Outcome::Started);
        engine.PickRollingPhoto();
        QCOMPARE(engine.press().outcome, DrawEngine::Outcome::Recorded);
    }
    const qint64 winner = inst.scalar("select tpid from pztpb where zjbz='Y'");
    Screen s(inst);
    QVERIFY(s.window.statusLabel()->isVisible());
    QCOMPARE(s.window.statusLabel()->text(),
             DrawScreen::kLastWinner + QStringLiteral("一等奖　员工%1").arg(winner));
    QTest::keyClick(&s.window, Qt::Key_Space); // the next draw takes its place
    QVERIFY(!s.window.statusLabel()->isVisible());
}

void TestDrawScreen::voidingTheWinnerOnTheScreenClearsTheStage() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 4);
    inst.addPhotos(4);
    inst.addPrize("一等奖", 2);
    Screen s(inst);
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(s.window.photoFrame()->isVisible());
    // The winners list is replaced by a lambda that voids the only stored row. A QVERIFY inside it
    // returns from the lambda only, not from the test.
    s.window.showWinnersList = [&] {
        WinnersList list(inst.db());
        QVERIFY(list.voidWinner(inst.scalar("select iid from cjjlmxb")));
    };
    // The trophy click runs the replaced list. Once it returns, the screen must drop the voided
    // winner from the stage.
    s.window.onTrophyClicked();
    QVERIFY(!s.window.photoFrame()->isVisible());
    QVERIFY(s.window.nameLabel()->text().isEmpty());
    // Voiding returns the counter to 1/2, and the stage goes back to Idle rather than holding.
    QCOMPARE(s.window.captionText(), QStringLiteral("一等奖(1/2)"));
    QCOMPARE(s.window.stage().state(), Stage::State::Idle);
    QTest::keyClick(&s.window, Qt::Key_Space); // no hold left: the next draw starts
    QVERIFY(s.window.engine().isRolling());
}

void TestDrawScreen::theEndCanBePhotographed() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 3);
    inst.addPhotos(3);
    inst.addPrize("一等奖", 1);
    {
        Screen s(inst);
        s.window.resize(1366, 768);
        QTest::keyClick(&s.window, Qt::Key_Space);
        s.roll();
        QTest::keyClick(&s.window, Qt::Key_Space);
        s.afterTheHold();
        QVERIFY(!s.window.endPanel()->isVisible());
        // With the one draw used up, this press does not roll. It moves the stage to AllDrawn and
        // shows the end panel in place of the start button and the frame.
        QTest::keyClick(&s.window, Qt::Key_Space);
        QCOMPARE(s.window.stage().state(), Stage::State::AllDrawn);
        QVERIFY(s.window.endPanel()->isVisible());
        QVERIFY(!s.window.startButton()->isVisible());
        QVERIFY(!s.window.photoFrame()->isVisible());
        // The hash of the last draw-log entry. The panel shows its short form, and the scannable
        // code must carry it in full.
        const QString head = DrawLogStore(inst.db()).last().hash;
        const QStringList texts = [&] {
            QStringList t;
            for (QLabel* l : s.window.endPanel()->findChildren<QLabel*>())
                t << l->text();
            return t;
        }();
        QVERIFY(texts.contains(DrawEngine::kAllDrawnCaption));
        QVERIFY(texts.contains(QStringLiteral("共 1 名中奖者")));
        QVERIFY(texts.contains(QStringLiteral("抽奖记录校验码 ") + DrawLogReport::shortHead(head)));
        // Large enough to read from the hall, and a camera reads the full hash.
        const QImage shot = s.window.endPanel()->grab().toImage();
        // When the screenshot folder variable is set, the panel image is saved there to be looked
        // at. The test does not depend on this.
        if (!qEnvironmentVariableIsEmpty("VANTEO_SHOTS"))
            shot.save(qEnvironmentVariable("VANTEO_SHOTS") + "/drawscreen-end-panel.png");
        QVERIFY(shot.height() >= 300);
        // The decode step runs only when zbarimg is found on the path. Its trimmed raw output must
        // equal the full hash.
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (!zbar.isEmpty()) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("end.png"));
            QVERIFY(shot.save(file));
            QProcess p;
            p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), head);
        }
    }
    // Reopened after the end, the screen shows the end again.
    Screen again(inst);
    QVERIFY(again.window.endPanel()->isVisible());
    QCOMPARE(again.window.captionText(), DrawEngine::kAllDrawnCaption);
}

void TestDrawScreen::previewPaintsWhatTheScreenShows_data() {
    QTest::addColumn<bool>("seeThroughFrame");
    QTest::addColumn<QSize>("screen");
    // One row uses the stored artwork at 1366x768, and the other uses a frame picture with a
    // see-through middle at 1024x768.
    QTest::newRow("artwork, 1366x768") << false << QSize(1366, 768);
    QTest::newRow("see-through frame picture, 1024x768") << true << QSize(1024, 768);
}

void TestDrawScreen::previewPaintsWhatTheScreenShows() {
    QFETCH(bool, seeThroughFrame);
    QFETCH(QSize, screen);
    TestInstall inst;
    QVERIFY(inst.isValid());
    inst.addPhotos(3);
    inst.addPrize("一等奖", 2);
    inst.exec("update ztb set btmc='泰沃软件二〇二六年度年终总结表彰大会新春联欢晚会幸运大抽奖', "
              "ztdx=36, ztys=14, leftr=120, topr=12, zpleft=200, zptop=130, zpcd=600, zpkd=420");
    QImage frame;
    if (seeThroughFrame) {
        // A frame picture with a clear middle: the screen shows through it.
        frame = QImage(300, 200, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.fillRect(QRect(0, 0, 300, 30), QColor(255, 215, 0, 230));
        p.fillRect(QRect(0, 170, 300, 30), QColor(255, 215, 0, 230));
        p.end();
        const QString path = Paths::workFile(inst.dir(), "backphoto", "frame.png");
        QVERIFY(frame.save(path));
        // The frame picture is saved under backphoto and stored as the look's zppath, so that the
        // screen uses it.
        Look look = *LookStore(inst.db()).load();
        look.zppath = path;
        LookStore(inst.db()).save(look);
    }
    Screen s(inst);
    s.window.resize(screen);
    QTest::keyClick(&s.window, Qt::Key_Space); // the frame shows, the start button goes
    // The photo in the frame is blanked, and events are processed so the blank is painted before
    // the grab. The preview has no photo to paint.
    s.window.photoFrame()->blank();
    QCoreApplication::processEvents();
    // Converting to RGB32 drops alpha, so the pixels compare on colour alone.
    const QImage shown = s.window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    StagePreview preview;
    preview.setScreenSize(screen);
    preview.resize(screen); // at its scale of one: the screen's own pixels
    preview.setLook(*LookStore(inst.db()).load());
    preview.setFrameWallpaper(frame);
    // Set up to match the screen after the first Space: the caption before any win, no start
    // button and no frame outline.
    preview.setCaption(QStringLiteral("一等奖(1/2)"));
    preview.setStartShown(false);
    preview.setFrameOutlined(false);
    const QImage painted = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(painted.size(), shown.size());

    qint64 differing = 0, total = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = painted.pixelColor(x, y);
            // The difference at each pixel is the largest gap over the three channels. A pixel
            // counts as differing above 48, and total adds up every gap.
            const int d = std::max(
                {qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())});
            differing += d > 48;
            total += d;
        }
    const double pixels = double(shown.width()) * shown.height();
    if (!qEnvironmentVariableIsEmpty("VANTEO_SHOTS")) {
        shown.save(qEnvironmentVariable("VANTEO_SHOTS") + "/stage-screen.png");
        painted.save(qEnvironmentVariable("VANTEO_SHOTS") + "/stage-preview.png");
    }
    // Under 0.5% of pixels may differ, and the mean gap must stay under 1.5. Worked: 1366x768 is
    // 1,049,088 pixels, which allows about 5,245 differing pixels.
    QVERIFY2(differing / pixels < 0.005, qPrintable(QString("%1 pixels differ").arg(differing)));
    QVERIFY2(total / pixels < 1.5, qPrintable(QString("mean difference %1").arg(total / pixels)));
}

void TestDrawScreen::severalWinnersShowTogether() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 12);
    inst.addPhotos(12);
    // The checks below treat the fourth value as the number drawn per press. 参与奖 draws 8 in
    // batches of 5 and then 3, 一等奖 draws one into the whole frame, and 纪念奖 draws both of its 2 in
    // one grid.
    PrizeStore(inst.db()).rewrite(
        {{"参与奖", 8, "纪念品", 5}, {"一等奖", 1, "电脑", 1}, {"纪念奖", 2, "杯子", 2}});
    Screen s(inst);
    s.window.resize(1366, 768);
    QTest::keyClick(&s.window, Qt::Key_Space);
    PhotoGrid* grid = s.window.photoGrid();
    QVERIFY(grid->isVisible());
    QCOMPARE(grid->count(), 5);
    // The counter names the last place in the batch. Worked: the first press covers 1 to 5 of 8,
    // so it reads 5/8, and the next press covers 6 to 8 and reads 8/8.
    QCOMPARE(s.window.captionText(), QStringLiteral("参与奖(5/8)"));
    s.roll();
    QSet<QString> rolling;
    // Only non-empty names are collected, and five distinct ones mean that no person shows in two
    // cells at once.
    for (int i = 0; i < 5; ++i)
        if (!grid->nameAt(i).isEmpty())
            rolling << grid->nameAt(i);
    QCOMPARE(rolling.size(), 5); // a different person in each cell

    QTest::keyClick(&s.window, Qt::Key_Space);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 5); // stored before shown
    QVERIFY(grid->showsWinners());
    QSet<QString> shown;
    for (int i = 0; i < 5; ++i)
        shown << grid->nameAt(i);
    QCOMPARE(shown.size(), 5);
    for (const QString& name : shown)
        QCOMPARE(inst.scalar(QString("select count(*) from cjjlmxb where xm='%1'").arg(name)), 1);
    // Space during the reveal does not start the next batch. The stage stays ShowingWinner.
    QTest::keyClick(&s.window, Qt::Key_Space); // during the reveal: not a new draw
    QCOMPARE(s.window.stage().state(), Stage::State::ShowingWinner);

    // The last batch is what is left, and the screen says so.
    s.afterTheHold();
    QTest::keyClick(&s.window, Qt::Key_Space);
    QCOMPARE(grid->count(), 3);
    // The last batch is smaller than five, and the status line says so through fewerNote for
    // three.
    QCOMPARE(s.window.statusLabel()->text(), DrawEngine::fewerNote(3, true));
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 8);
    QCOMPARE(s.window.captionText(), QStringLiteral("参与奖(8/8)"));

    // A single draw after the batches rolls whole-frame photos, and the end
    // screen after another batch shows none of its cells.
    s.afterTheHold();
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(!grid->isVisible());
    // For a single draw the prefetcher's box is wider than half the frame, so photos are prepared
    // for the whole frame rather than for grid cells.
    QVERIFY(s.window.prefetcher().box().width() > s.window.stageGeometry().frame.width() / 2);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.afterTheHold(); // the batch of two after it
    QTest::keyClick(&s.window, Qt::Key_Space);
    QVERIFY(grid->isVisible());
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.afterTheHold();
    QTest::keyClick(&s.window, Qt::Key_Space);
    // 8 + 1 + 2 makes 11 stored winners. The press after the last batch shows the end panel, and
    // the grid is hidden.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 11);
    QVERIFY(s.window.endPanel()->isVisible());
    QVERIFY(!grid->isVisible());
    QVERIFY(s.errors.isEmpty());
}

void TestDrawScreen::gridNamesReadFromTheBackOfTheHall_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("winners");
    QTest::addColumn<int>("smallestName"); // pixels
    // 3 screen sizes by 5 winner counts gives 15 rows. At 1920x1080, names must be at least 40 px
    // for up to 20 winners and 24 px above that, while the smaller screens need only 10 px.
    // Worked: "1920x1080, 50" requires 24.
    for (const QSize& size : {QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)})
        for (int n : {2, 5, 12, 20, 50})
            QTest::addRow("%dx%d, %d", size.width(), size.height(), n)
                << size << n << (size == QSize(1920, 1080) ? (n <= 20 ? 40 : 24) : 10);
}

void TestDrawScreen::gridNamesReadFromTheBackOfTheHall() {
    QFETCH(QSize, screen);
    QFETCH(int, winners);
    QFETCH(int, smallestName);
    TestInstall inst;
    QVERIFY(inst.isValid());
    Screen s(inst);
    s.window.resize(screen);
    const QRect frame = s.window.stageGeometry().frame;
    // The layout is worked out statically from the winner count and the frame size, so this test
    // needs no photos or prize.
    const PhotoGrid::Layout g = PhotoGrid::layoutFor(winners, frame.size());
    QCOMPARE(g.photos.size(), winners);
    QVERIFY2(g.namePixels >= smallestName, qPrintable(QString::number(g.namePixels)));
    // A bold CJK font at the layout's name size, used to measure a six-character name.
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setBold(true);
    f.setPixelSize(g.namePixels);
    for (int i = 0; i < winners; ++i) {
        // Under its photo, never over it; inside the frame; six Chinese
        // characters fit the band.
        QVERIFY(g.names[i].top() >= g.photos[i].bottom());
        // Name rectangles are in the frame's own coordinates, with the origin at its top left.
        QVERIFY(QRect(QPoint(0, 0), frame.size()).contains(g.names[i]));
        QVERIFY(QFontMetrics(f).horizontalAdvance(QStringLiteral("欧阳娜娜娜娜")) <=
                g.names[i].width());
        // Each photo is checked only against the earlier ones, so every pair is tested once.
        for (int j = 0; j < i; ++j)
            QVERIFY(!g.photos[i].intersects(g.photos[j]));
    }
}

void TestDrawScreen::untargetableFinishRestsOnTheWholeGroup() {
    TestInstall inst;
    QVERIFY(inst.isValid());
    writePhotos(inst, 10);
    inst.addPhotos(10);
    PrizeStore(inst.db()).rewrite({{"参与奖", 4, "纪念品", 4}});
    SettingsStore(inst.db()).setFlag(SettingKeys::kUntargetableFinish, true);
    Screen s(inst);
    QTest::keyClick(&s.window, Qt::Key_Space);
    s.roll();
    QTest::keyClick(&s.window, Qt::Key_Space);
    // With this setting, all four winners of the group are stored at the press. The grid does not
    // reveal them until the slowdown ends.
    QCOMPARE(inst.scalar("select count(*) from cjjlmxb"), 4); // stored at the press
    QCOMPARE(s.window.stage().state(), Stage::State::SlowingDown);
    QVERIFY(!s.window.photoGrid()->showsWinners());
    // The same 200-step cap as the single finish, so a finish that never comes to rest cannot hang
    // the test.
    for (int step = 0; step < 200 && s.window.isFinishing(); ++step) {
        s.window.prefetcher().waitForIdle();
        s.window.finishTick();
    }
    QCOMPARE(s.window.stage().state(), Stage::State::ShowingWinner);
    QVERIFY(s.window.photoGrid()->showsWinners());
    // Each cell's name, once revealed, matches exactly one stored row, so the grid rests on the
    // stored group.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(inst.scalar(QString("select count(*) from cjjlmxb where xm='%1'")
                                 .arg(s.window.photoGrid()->nameAt(i))),
                 1);
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDrawScreen)
#include "tst_drawscreen.moc"
