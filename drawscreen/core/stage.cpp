/*
 * Drives the draw screen as a state machine. Draw inputs (keys, clicks, the automatic stop,
 * photoShown, tick) go through press(), which asks the StageScreen for the lottery's result, and
 * handle(), which switches State on the returned Outcome. Holds, the winner sound and save retries
 * are stored as absolute times on now(), which is the injected clock plus skipped milliseconds;
 * tick() acts on them and nextDue() reports the next one. Winners-list and close requests made
 * during a slow-down or a save are queued in flags and run by runPending.
 */
#include "drawscreen/core/stage.h"

#include "datastore/clearedresults.h"

#include <QElapsedTimer>
#include <QtCore/qnamespace.h>

#include <algorithm>
#include <memory>

namespace {

// Each Stage built without a clock gets its own timer, started here, so now() counts from
// construction; the shared_ptr keeps the timer alive inside the copied lambda.
Stage::Clock monotonicClock() {
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

} // namespace

QString Stage::clearQuestion(qint64 records) {
    return QStringLiteral("确定要清除全部 %1 条中奖记录并退出吗？\n").arg(records) +
           kClearCanBeUndone;
}

Stage::Stage(StageScreen& screen, Clock clock)
    : m_screen(screen), m_clock(clock ? std::move(clock) : monotonicClock()) {
}

Stage::Key Stage::keyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Space:
    case Qt::Key_PageDown: // a presenter's forward button
    case Qt::Key_Right:
        return Key::Draw;
    case Qt::Key_Escape:
        return Key::Close;
    default:
        return Key::None;
    }
}

void Stage::key(int qtKey, bool autoRepeat) {
    if (autoRepeat)
        return; // a key held down is one press
    switch (keyOf(qtKey)) {
    case Key::Draw:
        press(false);
        break;
    case Key::Close:
        closeRequested();
        break;
    case Key::None:
        break;
    }
}

void Stage::clickStart() {
    press(false);
}

void Stage::autoStop() {
    if (m_state == State::Rolling)
        press(true);
}

// False when no hold is set (-1), and false again once the clock reaches m_holdUntil.
bool Stage::isHolding() const {
    return m_holdUntil >= 0 && now() < m_holdUntil;
}

void Stage::press(bool automatic) {
    switch (m_state) {
    case State::SlowingDown:
    case State::Saving:
    case State::Asking:
        return; // the winner is not on the screen yet: not a new draw
    case State::ShowingWinner:
        if (isHolding())
            return; // a double tap, or a press before the winner could be seen
        break;
    case State::Idle:
    case State::AllDrawn:
    case State::Rolling:
        break;
    }
    // An automatic press only ever stops a roll: one arriving while idle, all drawn or showing a
    // winner is dropped instead of starting a draw.
    if (automatic && m_state != State::Rolling)
        return;
    handle(m_screen.press());
}

void Stage::handle(const DrawEngine::PressResult& r) {
    using Outcome = DrawEngine::Outcome;
    switch (r.outcome) {
    case Outcome::CapacityFailed:
        if (!r.caption.isEmpty())
            m_screen.showCaption(r.caption);
        m_screen.tell(r.message);
        break;
    case Outcome::AllDrawn:
        m_screen.stopRolling();
        m_state = State::AllDrawn;
        m_screen.showAllDrawn(r);
        break;
    case Outcome::NoEligible:
        m_screen.stopRolling();
        m_state = State::Idle;
        m_screen.tell(r.message);
        break;
    case Outcome::Started:
        m_state = State::Rolling;
        m_stopWhenShown = false;
        m_holdUntil = -1;
        m_screen.startRolling(r);
        break;
    case Outcome::NothingShown:
        // A stop before this draw showed anyone: it stops at the first shown.
        if (m_state == State::Rolling)
            m_stopWhenShown = true;
        break;
    case Outcome::Recorded:
        m_stopWhenShown = false;
        m_saveRetryAt = -1;
        if (m_state != State::Saving)
            m_screen.stopRolling();
        // A positive finishMs reveals the winner through a slow-down that ends in revealed();
        // otherwise the winner is shown at once and the hold starts now.
        if (r.finishMs > 0) {
            m_state = State::SlowingDown;
            m_screen.slowDown(r);
        } else {
            m_screen.showWinner(r);
            winnerOnScreen();
        }
        break;
    case Outcome::Saving:
        if (m_state != State::Saving) {
            m_screen.stopRolling();
            m_state = State::Saving;
            // The give-up deadline is set only when Saving is entered, so repeated Saving outcomes
            // move the next retry but not the limit.
            m_saveGiveUpAt = now() + kSaveLimitMs;
            m_screen.showSaving();
        }
        m_saveRetryAt = now() + kSaveRetryMs;
        break;
    case Outcome::Failed:
        m_screen.warn(r.message);
        break;
    case Outcome::RecordFailed:
        if (m_state != State::Saving)
            m_screen.stopRolling();
        m_state = State::Idle;
        m_saveRetryAt = -1;
        m_screen.warn(r.message);
        // A failed record ends the draw, so queued winners-list or close requests run now.
        runPending();
        break;
    }
}

void Stage::winnerOnScreen() {
    m_state = State::ShowingWinner;
    // The sound is due when the hold ends: with holdMs 1500 at t=10000, presses wait until 11500
    // and the sound plays at the first tick at or after 11500.
    m_holdUntil = now() + m_holdMs;
    m_soundAt = m_holdUntil;
    runPending();
}

void Stage::photoShown() {
    if (m_state == State::Rolling && m_stopWhenShown) {
        m_stopWhenShown = false;
        handle(m_screen.press());
    }
}

void Stage::revealed() {
    if (m_state == State::SlowingDown)
        winnerOnScreen();
}

void Stage::runPending() {
    if (m_pendingWinners) {
        m_pendingWinners = false;
        m_screen.openWinnersList();
    }
    if (m_pendingClose) {
        m_pendingClose = false;
        askToClose();
    }
}

void Stage::clickTrophy() {
    switch (m_state) {
    case State::SlowingDown:
    case State::Saving:
        m_pendingWinners = true; // opened once the winner is on the screen
        return;
    case State::Asking:
        return;
    default:
        m_screen.openWinnersList();
    }
}

void Stage::closeRequested() {
    if (m_closing)
        return;
    switch (m_state) {
    case State::SlowingDown:
    case State::Saving:
        m_pendingClose = true; // asked once the winner is on the screen
        return;
    case State::Asking:
        return;
    default:
        askToClose();
    }
}

void Stage::askToClose() {
    const State before = m_state;
    m_askedFrom = before;
    m_state = State::Asking;
    m_screen.holdRoll(true);
    // holdRoll keeps the roll and its automatic stop still while the question is open; Stay puts
    // back the earlier state and releases it.
    CloseAnswer answer = m_screen.askClose(kCloseQuestion);
    if (answer == CloseAnswer::Clear) {
        // Two deliberate steps: the second question names what would go.
        const qint64 records = m_screen.recordCount(); // -1: it could not be read
        // An unreadable count (-1) or a refused second question turns Clear into Stay; with zero
        // records, Clear closes without a second question and without clearing.
        if (records < 0 || (records > 0 && !m_screen.confirmClear(clearQuestion(records))))
            answer = CloseAnswer::Stay;
        else if (records > 0)
            m_screen.clearResults();
    }
    if (answer == CloseAnswer::Stay) {
        m_state = before;
        m_screen.holdRoll(false);
        return;
    }
    m_closing = true;
    m_screen.closeProgram();
}

void Stage::resultsChanged(bool allDrawn) {
    // Only resting states are reset; a change during a roll, slow-down, save or open question is
    // ignored and leaves that flow to finish.
    if (m_state != State::Idle && m_state != State::ShowingWinner && m_state != State::AllDrawn)
        return;
    m_state = allDrawn ? State::AllDrawn : State::Idle;
    m_holdUntil = -1;
    m_soundAt = -1;
}

void Stage::tick() {
    const qint64 t = now();
    if (m_soundAt >= 0 && t >= m_soundAt) {
        m_soundAt = -1;
        m_screen.winnerSound();
    }
    if (m_state == State::Saving && m_saveRetryAt >= 0 && t >= m_saveRetryAt) {
        const DrawEngine::PressResult r = m_screen.retrySave();
        // The draw is given up only when a retry still reports Saving at or after the 60 s limit;
        // any other outcome, Recorded included, goes through handle as usual.
        if (r.outcome == DrawEngine::Outcome::Saving && t >= m_saveGiveUpAt) {
            // Nothing was stored: the draw is as before the stop, and says so.
            m_screen.giveUpSave();
            m_state = State::Idle;
            m_saveRetryAt = -1;
            m_screen.warn(DrawEngine::kSaveFailedMessage);
            runPending();
        } else {
            handle(r);
        }
    }
}

qint64 Stage::nextDue() const {
    qint64 due = -1;
    // The save retry counts only while Saving; the earliest non-negative time wins, so a sound at
    // 5000 and a retry at 4800 give 4800.
    for (qint64 at : {m_soundAt, m_state == State::Saving ? m_saveRetryAt : qint64(-1)})
        if (at >= 0 && (due < 0 || at < due))
            due = at;
    return due;
}
