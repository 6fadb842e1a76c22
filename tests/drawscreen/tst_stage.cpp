// The draw screen's stage driven by a keyboard, a presenter's clicker, clicks
// and timers, against a lottery of its own: tables of key sequences and
// seeded random ones. Whatever is pressed, nothing is cleared without the
// two deliberate steps, no winner comes without a stop press or the automatic
// stop of a roll the operator started, and no press is lost or doubled.
#include "drawscreen/core/stage.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// A lottery that keeps count, and a screen that notes what it was asked.
class FakeScreen : public StageScreen {
public:
    // Set by the test.
    bool slowFinish = false; // stops come to rest slowly (untargetable finish)
    // Each call to store() while this is above zero takes one off and reports Saving instead of a
    // winner, so 5 means five failed saves before the sixth call records.
    int busySaves = 0;       // the next stops find the database locked this often
    CloseAnswer closeAnswer = CloseAnswer::Stay;
    bool clearAnswer = false;
    // At zero, a press from idle answers AllDrawn and starts nothing; each recorded winner takes
    // one off.
    int prizesLeft = 1000;

    // What happened.
    bool rolling = false;
    // Set by press() and cleared by store() or giveUpSave(), apart from rolling, which only
    // follows the stage's startRolling and stopRolling calls; the tables compare rolling, the
    // screen's side.
    bool engineRolling = false; // the lottery's own view
    // Reset at every start and set by Rig::photo, so a stop press before the first photo of a draw
    // gets NothingShown.
    bool shownThisDraw = false;
    bool saving = false;
    int starts = 0, winners = 0, clears = 0, closes = 0, lists = 0, sounds = 0;
    // Counts every press that reaches press() while the lottery rolls, including those answered
    // NothingShown or going on to a save.
    int stopPresses = 0; // presses the lottery took as a stop
    int closeQuestions = 0, clearQuestions = 0;
    QStringList warnings;

    // From idle this starts a draw unless every prize is gone; while rolling it counts a stop and
    // either waits for a photo or tries to store the winner.
    DrawEngine::PressResult press() override {
        DrawEngine::PressResult r;
        if (!engineRolling) {
            if (prizesLeft == 0) {
                r.outcome = DrawEngine::Outcome::AllDrawn;
                return r;
            }
            engineRolling = true;
            shownThisDraw = false;
            ++starts;
            r.outcome = DrawEngine::Outcome::Started;
            return r;
        }
        ++stopPresses;
        if (!shownThisDraw) {
            r.outcome = DrawEngine::Outcome::NothingShown;
            return r;
        }
        return store();
    }
    // Goes through store() like a first attempt, so every retry also uses up one of busySaves.
    DrawEngine::PressResult retrySave() override { return store(); }
    // Ends the roll without a winner, so winners and prizesLeft stay as they were.
    void giveUpSave() override {
        saving = false;
        engineRolling = false;
    }
    // The one place a winner is counted: ++winners only after busySaves has run out, together with
    // clearing engineRolling and saving.
    DrawEngine::PressResult store() {
        DrawEngine::PressResult r;
        if (busySaves > 0) {
            --busySaves;
            saving = true;
            r.outcome = DrawEngine::Outcome::Saving;
            return r;
        }
        saving = false;
        engineRolling = false;
        ++winners;
        --prizesLeft;
        r.outcome = DrawEngine::Outcome::Recorded;
        // 3000 ms stands for a finish that comes to rest slowly; the stage is expected to hold
        // presses, Esc and trophy clicks until revealed() is called, while 0 lets them through at
        // once.
        r.finishMs = slowFinish ? 3000 : 0;
        return r;
    }

    void startRolling(const DrawEngine::PressResult&) override { rolling = true; }
    void stopRolling() override { rolling = false; }
    void slowDown(const DrawEngine::PressResult&) override {}
    void showSaving() override {}
    void showWinner(const DrawEngine::PressResult&) override {}
    void showAllDrawn(const DrawEngine::PressResult&) override {}
    void showCaption(const QString&) override {}
    void tell(const QString& m) override { warnings << m; }
    void warn(const QString& m) override { warnings << m; }
    void holdRoll(bool) override {}
    void winnerSound() override { ++sounds; }
    // The assert ties the question text to Stage::kCloseQuestion; the answer comes from
    // closeAnswer as set by the row or seed.
    CloseAnswer askClose(const QString& q) override {
        ++closeQuestions;
        Q_ASSERT(q == Stage::kCloseQuestion);
        return closeAnswer;
    }
    bool confirmClear(const QString&) override {
        ++clearQuestions;
        return clearAnswer;
    }
    // The winner count stands for the stored records, so an Esc before any winner finds nothing to
    // clear.
    qint64 recordCount() override { return winners; }
    void clearResults() override { ++clears; }
    void closeProgram() override { ++closes; }
    void openWinnersList() override { ++lists; }
};

// Members are built in declaration order, so screen and clock exist before stage takes a reference
// to the one and a lambda reading the other.
struct Rig {
    FakeScreen screen;
    qint64 clock = 0;
    Stage stage{screen, [this] { return clock; }};

    // A rolling photo appears on the screen.
    void photo() {
        // A photo only counts while the lottery rolls; shownThisDraw is set before photoShown() so
        // a stop that was waiting for a photo finds one and can store at once.
        if (screen.engineRolling) {
            screen.shownThisDraw = true;
            stage.photoShown();
        }
    }
    // Advances the fake clock and ticks at most once, and only when something is due; a negative
    // nextDue() means nothing is scheduled.
    void wait(int ms) {
        clock += ms;
        if (stage.nextDue() >= 0 && stage.nextDue() <= clock)
            stage.tick();
    }
};

// Steps of a sequence: a key ("Space", "Esc", ...), or "photo", "wait",
// "hold" (the hold passes), "auto", "click", "trophy", "reveal".
void play(Rig& rig, const QStringList& steps) {
    // Also lists keys the stage should ignore, so rows can check that Return, PageUp, Left, Tab,
    // F5, B and the full stop do nothing.
    static const QHash<QString, int> keys{
        {"Space", Qt::Key_Space},   {"Return", Qt::Key_Return}, {"PageDown", Qt::Key_PageDown},
        {"PageUp", Qt::Key_PageUp}, {"Right", Qt::Key_Right},   {"Left", Qt::Key_Left},
        {"Tab", Qt::Key_Tab},       {"Esc", Qt::Key_Escape},    {"F5", Qt::Key_F5},
        {"B", Qt::Key_B},           {"period", Qt::Key_Period}};
    // "tap" waits 150 ms, a double tap's gap, while "hold" waits the stage's own holdMs so the
    // hold after a winner runs out.
    for (const QString& step : steps) {
        if (keys.contains(step))
            rig.stage.key(keys.value(step));
        else if (step == "photo")
            rig.photo();
        else if (step == "tap")
            rig.wait(150);
        else if (step == "hold")
            rig.wait(rig.stage.holdMs());
        else if (step == "auto")
            rig.stage.autoStop();
        else if (step == "click")
            rig.stage.clickStart();
        else if (step == "trophy")
            rig.stage.clickTrophy();
        else if (step == "reveal")
            rig.stage.revealed();
        else
            QFAIL(qPrintable("unknown step " + step));
    }
}

} // namespace

class TestStage : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the steps, the fake's answers to the close and clear questions, and the
    // expected winners, clears, closes and whether the screen still rolls at the end.
    void sequences_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("slowFinish");
        QTest::addColumn<int>("closeAnswer"); // CloseAnswer
        QTest::addColumn<bool>("clearAnswer");
        QTest::addColumn<int>("winners");
        QTest::addColumn<int>("clears");
        QTest::addColumn<int>("closes");
        QTest::addColumn<bool>("rolling");
        // The close answer goes through the table as an int and is cast back to CloseAnswer in
        // sequences().
        const int stay = int(CloseAnswer::Stay), keep = int(CloseAnswer::Keep),
                  clear = int(CloseAnswer::Clear);
        // Steps are split on single spaces, so a name containing a space would break into two
        // steps.
        auto row = [&](const char* name, const QString& steps, bool slow, int answer, bool sure,
                       int winners, int clears, int closes, bool rolling) {
            QTest::newRow(name) << steps.split(' ') << slow << answer << sure << winners << clears
                                << closes << rolling;
        };
        // Space starts, the photo makes the draw showable, the second Space stores it: one winner
        // and the roll stopped.
        row("Space, Space: one winner", "Space photo Space", false, stay, false, 1, 0, 0, false);
        row("clicker forward twice", "PageDown photo PageDown", false, stay, false, 1, 0, 0, false);
        row("Right arrow twice", "Right photo Right", false, stay, false, 1, 0, 0, false);
        // The third Space comes 150 ms after the winner, inside the hold, so no second draw
        // starts.
        row("double tap after the winner: no new roll", "Space photo Space tap Space", false, stay,
            false, 1, 0, 0, false);
        row("double tap, then the automatic stop: nothing", "Space photo Space tap Space auto",
            false, stay, false, 1, 0, 0, false);
        // Once the hold has passed the same press starts the next draw: still one winner, but
        // rolling again.
        row("a press after the hold: the next draw", "Space photo Space hold Space", false, stay,
            false, 1, 0, 0, true);
        // The second Space gets NothingShown and the roll goes on; the next row shows the first
        // photo then finishing it.
        row("stop before a photo waits for one", "Space Space", false, stay, false, 0, 0, 0, true);
        row("... and stops at the first one", "Space Space photo", false, stay, false, 1, 0, 0,
            false);
        row("the automatic stop of a started roll", "Space photo auto", false, stay, false, 1, 0, 0,
            false);
        row("no automatic stop without a roll", "auto auto", false, stay, false, 0, 0, 0, false);
        row("other clicker and keyboard keys do nothing",
            "Return PageUp Left Tab F5 B period Return", false, stay, false, 0, 0, 0, false);
        row("they do not stop a roll either", "Space photo Return PageUp Left Tab F5 B period",
            false, stay, false, 0, 0, 0, true);
        row("Esc, 取消: the roll goes on", "Space photo Esc", false, stay, false, 0, 0, 0, true);
        row("Esc, 否: closes, keeps", "Space photo Space hold Esc", false, keep, false, 1, 0, 1,
            false);
        // 是 on the close question, then 否 on the clear question: nothing cleared and the program
        // stays open.
        row("Esc, 是, 取消: stays", "Space photo Space hold Esc", false, clear, false, 1, 0, 0,
            false);
        row("Esc, 是, 是: clears", "Space photo Space hold Esc", false, clear, true, 1, 1, 1,
            false);
        row("Esc with nothing drawn, 是: closes, nothing to clear", "Esc", false, clear, false, 0,
            0, 1, false);
        row("slow finish: presses wait for the reveal", "Space photo Space Space Space", true, stay,
            false, 1, 0, 0, false);
        // With a slow finish the Esc is held, so nothing closes until the reveal in the next row.
        row("slow finish: Esc waits for the reveal", "Space photo Space Esc", true, keep, false, 1,
            0, 0, false);
        row("... and is asked then", "Space photo Space Esc reveal", true, keep, false, 1, 0, 1,
            false);
        row("slow finish: then held, then the next draw",
            "Space photo Space reveal Space hold Space", true, stay, false, 1, 0, 0, true);
        // Clicks on the start button and keys reach the same press, so two full draws give two
        // winners.
        row("click and key mixed", "click photo Space hold click photo PageDown", false, stay,
            false, 2, 0, 0, false);
    }

    void sequences() {
        QFETCH(QStringList, steps);
        QFETCH(bool, slowFinish);
        QFETCH(int, closeAnswer);
        QFETCH(bool, clearAnswer);
        QFETCH(int, winners);
        QFETCH(int, clears);
        QFETCH(int, closes);
        QFETCH(bool, rolling);
        Rig rig;
        rig.screen.slowFinish = slowFinish;
        rig.screen.closeAnswer = CloseAnswer(closeAnswer);
        rig.screen.clearAnswer = clearAnswer;
        play(rig, steps);
        QCOMPARE(rig.screen.winners, winners);
        QCOMPARE(rig.screen.clears, clears);
        QCOMPARE(rig.screen.closes, closes);
        QCOMPARE(rig.screen.rolling, rolling);
    }

    // The trophy click during a slow finish is held and runs at the reveal; after that a click
    // opens the list at once.
    void winnersListWaitsForTheReveal() {
        Rig rig;
        rig.screen.slowFinish = true;
        play(rig, {"Space", "photo", "Space", "trophy"});
        QCOMPARE(rig.screen.lists, 0);
        rig.stage.revealed();
        QCOMPARE(rig.screen.lists, 1);
        rig.stage.clickTrophy();
        QCOMPARE(rig.screen.lists, 2);
    }

    void lockedDatabaseRetriesForAMinute_data() {
        QTest::addColumn<int>("busy");
        QTest::addColumn<int>("winners");
        QTest::newRow("free after a few tries") << 5 << 1;
        // 1000 failed saves outlast the retry window, so the stage gives up with no winner.
        QTest::newRow("locked for longer than a minute") << 1000 << 0;
    }

    void lockedDatabaseRetriesForAMinute() {
        QFETCH(int, busy);
        QFETCH(int, winners);
        Rig rig;
        rig.screen.busySaves = busy;
        play(rig, {"Space", "photo", "Space"});
        QCOMPARE(rig.stage.state(), Stage::State::Saving);
        // Space, Esc and trophy during the save must neither start, ask nor open anything yet.
        play(rig, {"Space", "Esc", "trophy"}); // nothing happens while saving
        QCOMPARE(rig.screen.closeQuestions, 0);
        // Enough retry waits to pass kSaveLimitMs with two to spare; with busy 5 the sixth attempt
        // records, with 1000 the time runs out.
        for (int t = 0; t < Stage::kSaveLimitMs / Stage::kSaveRetryMs + 2; ++t)
            rig.wait(Stage::kSaveRetryMs);
        QCOMPARE(rig.screen.winners, winners);
        QCOMPARE(rig.stage.state(), winners ? Stage::State::ShowingWinner : Stage::State::Idle);
        // Giving up is expected to bring exactly one warning; a save that succeeds brings none.
        QCOMPARE(rig.screen.warnings.size(), winners ? 0 : 1);
        // What was pressed while saving was held, not lost: asked once now.
        QCOMPARE(rig.screen.closeQuestions, 1);
        // The held Esc and trophy click are each acted on once after the save ends, whichever way
        // it ended.
        QCOMPARE(rig.screen.lists, 1);
    }

    void winnerSoundOnceTheHoldIsOver() {
        Rig rig;
        play(rig, {"Space", "photo", "Space"});
        QCOMPARE(rig.screen.sounds, 0);
        // The winner sound is expected only when the hold after the winner has passed, not at the
        // stop press.
        rig.wait(rig.stage.holdMs());
        QCOMPARE(rig.screen.sounds, 1);
    }

    // Seeded random sequences of every key, click and timer: the rules hold
    // whatever a presenter's hands do.
    void randomSequencesKeepTheRules() {
        // "photo" is listed twice, so it is drawn twice as often as any other step.
        const QStringList steps{"Space", "Return", "PageDown", "PageUp", "Right", "Left",  "Tab",
                                "Esc",   "F5",     "B",        "period", "photo", "photo", "tap",
                                "hold",  "auto",   "click",    "trophy", "reveal"};
        // Each seed fixes the setup: every third seed a slow finish, every seventh three failed
        // saves, close answers in turn, a yes to the clear question on even seeds.
        for (quint32 seed = 1; seed <= 300; ++seed) {
            QRandomGenerator random(seed);
            Rig rig;
            rig.screen.slowFinish = seed % 3 == 0;
            rig.screen.busySaves = seed % 7 == 0 ? 3 : 0;
            const CloseAnswer answers[] = {CloseAnswer::Stay, CloseAnswer::Keep,
                                           CloseAnswer::Clear};
            rig.screen.closeAnswer = answers[seed % 3];
            rig.screen.clearAnswer = seed % 2 == 0;
            int shownOrRevealed = 0;
            // At most 60 steps per seed, stopping early once the program has been closed.
            for (int i = 0; i < 60 && rig.screen.closes == 0; ++i) {
                const QString step = steps[random.bounded(int(steps.size()))];
                const int winnersBefore = rig.screen.winners;
                const int stopsBefore = rig.screen.stopPresses;
                const int startsBefore = rig.screen.starts;
                const Stage::State before = rig.stage.state();
                play(rig, {step});
                if (step == "reveal" || step == "photo")
                    ++shownOrRevealed;
                // A winner only from a stop the lottery took, of a roll it started.
                QVERIFY2(rig.screen.winners <= rig.screen.starts,
                         qPrintable(QString::number(seed)));
                // A winner without a stop press may only come from a timer step completing a
                // retried save or a photo completing a stop that was waiting.
                if (rig.screen.winners > winnersBefore)
                    QVERIFY2(rig.screen.stopPresses > stopsBefore || step == "hold" ||
                                 step == "tap" || step == "photo",
                             qPrintable(QString("seed %1 step %2").arg(seed).arg(step)));
                // One press is at most one start or one stop.
                QVERIFY(rig.screen.starts - startsBefore <= 1);
                // One step may bring at most one start and one stop, so no press is doubled.
                QVERIFY(rig.screen.stopPresses - stopsBefore <= 1);
                // Presses during a hold, a slow-down or a save start nothing.
                if (before == Stage::State::SlowingDown || before == Stage::State::Saving)
                    QCOMPARE(rig.screen.starts, startsBefore);
            }
            // Results cleared only after 是 and the second question's 是.
            QVERIFY(rig.screen.clears <= rig.screen.clearQuestions);
            // Clearing needs both 是 answers: Clear on the close question and true on the clear
            // question.
            if (!rig.screen.clearAnswer || rig.screen.closeAnswer != CloseAnswer::Clear)
                QCOMPARE(rig.screen.clears, 0);
        }
    }
};

// The stage runs without widgets, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TestStage)
#include "tst_stage.moc"
