#pragma once

#include "drawscreen/core/drawengine.h"

#include <QString>

#include <functional>

// The close question's answers: 是 clears (after a second question), 否
// closes keeping the results, 取消 goes back to the draw.
enum class CloseAnswer { Clear, Keep, Stay };

// What the screen does for the stage: the lottery behind it, and what it
// shows and asks. The draw screen implements it with DrawEngine and its
// widgets; tests implement it with a lottery of their own.
class StageScreen {
public:
    virtual ~StageScreen() = default;

    // The lottery: a press (start or stop), and another attempt to store the
    // winner of a stop that is waiting for the database.
    virtual DrawEngine::PressResult press() = 0;
    virtual DrawEngine::PressResult retrySave() = 0;
    virtual void giveUpSave() = 0;

    virtual void startRolling(const DrawEngine::PressResult& r) = 0;
    virtual void stopRolling() = 0;
    // The roll slows down and comes to rest on the stored winner; the screen
    // calls Stage::revealed() when it has.
    virtual void slowDown(const DrawEngine::PressResult& r) = 0;
    virtual void showSaving() = 0;
    // The stored winner, on the screen in full at once.
    virtual void showWinner(const DrawEngine::PressResult& r) = 0;
    virtual void showAllDrawn(const DrawEngine::PressResult& r) = 0;
    // The prize caption of a press that changed nothing else.
    virtual void showCaption(const QString& caption) = 0;
    virtual void tell(const QString& message) = 0;
    virtual void warn(const QString& message) = 0;
    // The roll holds still while a question is open (the automatic stop too).
    virtual void holdRoll(bool held) = 0;
    virtual void winnerSound() = 0;

    virtual CloseAnswer askClose(const QString& question) = 0;
    virtual bool confirmClear(const QString& question) = 0;
    virtual qint64 recordCount() = 0; // -1 when it cannot be read
    virtual void clearResults() = 0;
    virtual void closeProgram() = 0;
    virtual void openWinnersList() = 0;
};

// The draw screen's states and what its inputs mean in each: keys of a
// keyboard or a presenter's clicker, clicks, the automatic stop, the end of
// the slow-down and the clock. One place for the rules that keep a
// presenter's hands from losing a result:
// - a winner comes only from a stop press or the automatic stop of a roll
//   the operator started, and each is stored before it is shown;
// - presses are ignored while a winner is being saved, coming to rest or
//   has just been shown (until holdMs after it is on the screen in full);
// - the results are cleared only after the close question's 是 and a second
//   question naming the count;
// - the winners list and the close question wait for the winner's reveal.
// No widgets, no timers: the clock is injected, and the screen asks when the
// stage next needs tick().
class Stage {
public:
    enum class State { Idle, Rolling, SlowingDown, Saving, ShowingWinner, Asking, AllDrawn };
    enum class Key { Draw, Close, None };
    using Clock = std::function<qint64()>; // milliseconds, never going back

    static inline const QString kCloseQuestion = QStringLiteral("您要清除保存了的中奖记录吗？");
    // The second question, naming how many records would go.
    static QString clearQuestion(qint64 records);
    static constexpr int kMinHoldMs = 1000;
    static constexpr int kSaveRetryMs = 500;
    static constexpr int kSaveLimitMs = 60000;

    Stage(StageScreen& screen, Clock clock = {});

    // Space, PageDown and Right draw (a clicker's forward button); Esc asks
    // to close; every other key (Return, Tab, PageUp, Left, F5, B, period)
    // does nothing on the stage.
    static Key keyOf(int qtKey);

    // How long presses wait after a winner is on the screen in full.
    void setHoldMs(int ms) { m_holdMs = std::max(kMinHoldMs, ms); }
    int holdMs() const { return m_holdMs; }

    void key(int qtKey, bool autoRepeat = false);
    void clickStart();
    void clickTrophy();
    void autoStop();
    void closeRequested(); // the window is asked to close (menu, system)
    // A rolling photo is on the screen: a stop that came before any did
    // takes effect now.
    void photoShown();
    // The slowed-down roll has come to rest on the winner.
    void revealed();
    // The results changed behind the stage (the winners list voided the
    // winner on the screen, cleared or restored): it is idle again.
    void resultsChanged(bool allDrawn);
    // The clock passed nextDue().
    void tick();
    // When tick() is due next; -1 when nothing is.
    qint64 nextDue() const;

    State state() const { return m_state; }
    // Resting before a draw: nothing rolls, no winner is shown, prizes are
    // left; also while the close question asked from there is open.
    bool atRest() const {
        return m_state == State::Idle || (m_state == State::Asking && m_askedFrom == State::Idle);
    }
    qint64 now() const { return m_clock() + m_skipped; }
    // Tests and benchmarks: another clock, or the same one moved forward.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void skip(qint64 ms) { m_skipped += ms; }
    bool isHolding() const;
    bool closing() const { return m_closing; }

private:
    void press(bool automatic);
    void handle(const DrawEngine::PressResult& r);
    void winnerOnScreen();
    void askToClose();
    void runPending();

    StageScreen& m_screen;
    Clock m_clock;
    qint64 m_skipped = 0;
    State m_state = State::Idle;
    State m_askedFrom = State::Idle; // the state the close question was asked in
    int m_holdMs = kMinHoldMs;
    qint64 m_holdUntil = -1; // presses wait until then
    qint64 m_soundAt = -1;   // the winner sound, once the hold is over
    qint64 m_saveRetryAt = -1;
    qint64 m_saveGiveUpAt = -1;
    bool m_stopWhenShown = false;
    bool m_closing = false;
    bool m_pendingClose = false;   // asked during a slow-down or a save
    bool m_pendingWinners = false; // likewise the winners list
};
