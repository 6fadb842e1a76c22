// The draw screen's inputs, forwarded to its Stage, and what the stage asks
// of the screen and the lottery (StageScreen).
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/winnerstore.h"
#include "drawscreen/core/finishschedule.h"
#include "drawscreen/core/winnerslist.h"
#include "drawscreen/ui/checkinbadge.h"
#include "drawscreen/ui/drawscreen.h"
#include "drawscreen/ui/photoframe.h"
#include "drawscreen/ui/photogrid.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/signinwall.h"
#include "drawscreen/ui/winnersound.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <algorithm>

// ---- inputs ----

void DrawScreen::keyPressEvent(QKeyEvent* event) {
    if (Stage::keyOf(event->key()) == Stage::Key::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_stage.key(event->key(), event->isAutoRepeat());
    armStage();
}

void DrawScreen::onStartClicked() {
    m_stage.clickStart();
    armStage();
}

void DrawScreen::autoStop() {
    m_autoStopTimer.stop();
    m_stage.autoStop();
    armStage();
}

void DrawScreen::rollTick() {
    if (!m_engine.isRolling() || m_rollHeld)
        return;
    if (gridMode())
        showNextGridPhotos();
    else if (showNextRollingPhoto())
        m_stage.photoShown();
    armStage();
}

void DrawScreen::onTrophyClicked() {
    m_stage.clickTrophy();
    armStage();
}

void DrawScreen::onQuitTriggered() {
    close();
}

void DrawScreen::contextMenuEvent(QContextMenuEvent* event) {
    m_contextMenu->popup(event->globalPos());
}

void DrawScreen::closeEvent(QCloseEvent* event) {
    if (!m_quitting && IsDatabaseOpen(m_db)) {
        m_inCloseEvent = true;
        m_stage.closeRequested();
        m_inCloseEvent = false;
        armStage();
        if (!m_quitting) {
            event->ignore(); // 取消, or asked once the winner is on the screen
            return;
        }
    }
    QWidget::closeEvent(event);
}

void DrawScreen::closeWithoutQuestion() {
    m_quitting = true;
    close();
}

void DrawScreen::stopRollTimers() {
    m_rollTimer.stop();
    m_autoStopTimer.stop();
}

void DrawScreen::stageTick() {
    m_stage.tick();
    armStage();
}

void DrawScreen::armStage() {
    const qint64 due = m_stage.nextDue();
    if (due < 0) {
        m_stageTimer.stop();
        return;
    }
    const qint64 fromNow = due - m_stage.now();
    m_stageTimer.start(int(std::clamp<qint64>(fromNow, 0, 60000)));
}

void DrawScreen::finishTick() {
    if (!m_engine.isFinishing())
        return;
    m_prefetch.request(m_finishWinner.tpid, m_finishWinner.pzpath); // keep it at hand
    if (!m_finishDelays.isEmpty()) {
        if (gridMode())
            showNextGridPhotos();
        else
            showNextRollingPhoto();
        m_finishTimer.start(m_finishDelays.takeFirst());
        return;
    }
    if (gridMode()) {
        // The group comes to rest: every winner in a cell of their own.
        m_engine.finishShown();
        m_startButton->show();
        showGridWinners();
        requestUpcoming();
        emit winnerRecorded();
        m_stage.revealed();
        armStage();
        return;
    }
    QImage photo;
    if (!m_prefetch.take(m_finishWinner.tpid, &photo)) {
        // Not read yet (a slow share): rest a moment longer, never on another.
        m_finishTimer.start(std::max(20, m_rollTimer.interval()));
        return;
    }
    photo.setDevicePixelRatio(devicePixelRatioF());
    m_photoFrame->setPhoto(photo, m_finishWinner.xm);
    m_engine.finishShown();
    m_startButton->show();
    showWinnerName(m_finishWinner);
    requestUpcoming(); // the next draw's first photos
    emit winnerRecorded();
    m_stage.revealed();
    armStage();
}

// ---- what the stage asks ----

DrawEngine::PressResult DrawScreen::press() {
    try {
        return m_engine.press();
    } catch (const DbError& e) {
        DrawEngine::PressResult r;
        r.outcome = DrawEngine::Outcome::Failed;
        r.message = e.message();
        return r;
    }
}

DrawEngine::PressResult DrawScreen::retrySave() {
    return m_engine.retrySave();
}

void DrawScreen::giveUpSave() {
    m_engine.giveUpSave();
    setStatus(QString());
    m_grid->clearCells();
    m_photoFrame->blank();
    m_nameLabel->clear();
    refreshSigninWall();
}

void DrawScreen::startRolling(const DrawEngine::PressResult& r) {
    m_signinWall->hide(); // gone before the first photo rolls
    hideEndScreen();
    setCaption(r.caption);
    setStatus(r.note); // fewer than the prize's setting: why
    m_shownWinner = RollPhoto();
    m_gridWinners.clear();
    m_gridFill.stop();
    if (r.batch > 1) {
        // One cell per winner; photos prepared at the cells' size, scaled
        // down from the display cache made for the whole frame.
        m_grid->setCount(r.batch);
        m_grid->show();
        m_photoFrame->blank();
        m_prefetch.setCapacity(std::max(32, r.batch * 4));
        m_prefetch.setCacheBox(photoBox());
        m_prefetch.setTarget(m_grid->photoBox(), m_setup.look.stretch);
    } else {
        // One photo in the frame, whatever the last press left behind; the
        // target is only reset (and the prepared pictures dropped) on change.
        m_grid->clearCells();
        m_grid->hide();
        m_prefetch.setCapacity(kSinglePrefetch);
        m_prefetch.setTarget(photoBox(), m_setup.look.stretch);
    }
    m_photoFrame->setNameStyle(m_setup.showRollingName ? PhotoFrame::NameStyle::Rolling
                                                       : PhotoFrame::NameStyle::None);
    setCacheWorkPaused(true);
    m_rollHeld = false;
    m_rollTimer.start();
    if (m_setup.autoStopMs > 0)
        m_autoStopTimer.start(m_setup.autoStopMs);
    m_startButton->hide();
    m_checkinBadge->setIdle(false);
    m_photoFrame->show();
    requestUpcoming();
}

void DrawScreen::stopRolling() {
    m_rollTimer.stop();
    m_autoStopTimer.stop();
    m_rollHeld = false;
    m_startButton->show();
    m_checkinBadge->setIdle(true);
    setCacheWorkPaused(false);
}

void DrawScreen::slowDown(const DrawEngine::PressResult& r) {
    // The winner is stored; the roll slows down through further photos and
    // comes to rest on it.
    setStatus(QString());
    m_startButton->hide();
    m_signinWall->hide();
    m_finishWinner = r.winner;
    m_shownWinner = r.winner;
    m_gridWinners = r.winners;
    m_prefetch.request(r.winner.tpid, r.winner.pzpath);
    m_finishDelays = FinishSchedule::delays(r.finishMs, m_rollTimer.interval());
    m_finishTimer.start(m_finishDelays.takeFirst());
}

void DrawScreen::showSaving() {
    // The photo stays where the stop froze it, without a winner's name: it
    // is not the winner until it is stored.
    m_photoFrame->setNameStyle(PhotoFrame::NameStyle::None);
    m_nameLabel->clear();
    m_grid->clearCells(); // the rolling people are no winners either
    m_startButton->hide();
    m_signinWall->hide();
    setStatus(DrawEngine::kSavingCaption);
}

void DrawScreen::showWinner(const DrawEngine::PressResult& r) {
    m_signinWall->hide();
    setStatus(QString());
    setCaption(r.caption);
    m_shownWinner = r.winner;
    if (gridMode()) {
        m_gridWinners = r.winners;
        showGridWinners();
    } else {
        showWinnerName(r.winner);
    }
    m_startButton->show();
    requestUpcoming(); // the next draw's first photos, while the winner shows
    emit winnerRecorded();
}

void DrawScreen::showWinnerName(const RollPhoto& winner) {
    m_nameLabel->setText(winner.xm);
    // The winner's name as the roster has it, large for the hall.
    m_photoFrame->setPhoto(m_photoFrame->photo(), winner.xm);
    m_photoFrame->setNameStyle(m_setup.showWinnerName ? PhotoFrame::NameStyle::Winner
                                                      : PhotoFrame::NameStyle::None);
}

void DrawScreen::showAllDrawn(const DrawEngine::PressResult&) {
    m_nameLabel->clear();
    m_shownWinner = RollPhoto();
    setCaption(DrawEngine::kAllDrawnCaption);
    showEndScreen();
}

void DrawScreen::showCaption(const QString& caption) {
    setCaption(caption);
}

void DrawScreen::tell(const QString& message) {
    hooks.info(message);
}

void DrawScreen::warn(const QString& message) {
    setStatus(QString());
    if (!m_engine.isRolling() && !m_engine.isFinishing()) {
        m_grid->clearCells();
        m_photoFrame->blank();
        m_nameLabel->clear();
    }
    refreshSigninWall();
    hooks.error(message);
}

void DrawScreen::holdRoll(bool held) {
    // The roll holds still while the question is open; 取消 goes back to it.
    if (held && !m_rollHeld && m_rollTimer.isActive()) {
        m_rollHeld = true;
        m_autoStopLeftMs = m_autoStopTimer.isActive() ? m_autoStopTimer.remainingTime() : -1;
        m_rollTimer.stop();
        m_autoStopTimer.stop();
    } else if (!held && m_rollHeld) {
        m_rollHeld = false;
        m_rollTimer.start();
        if (m_autoStopLeftMs >= 0)
            m_autoStopTimer.start(std::max(0, m_autoStopLeftMs));
    }
}

void DrawScreen::winnerSound() {
    if (m_setup.playWinnerSound)
        m_sound->play(m_setup.winnerSoundPath);
}

CloseAnswer DrawScreen::askClose(const QString& question) {
    switch (hooks.choose(question)) {
    case MessageHooks::Choice::Yes:
        return CloseAnswer::Clear;
    case MessageHooks::Choice::No:
        return CloseAnswer::Keep;
    case MessageHooks::Choice::Cancel:
        break;
    }
    return CloseAnswer::Stay;
}

bool DrawScreen::confirmClear(const QString& question) {
    return hooks.confirmFinal(question);
}

qint64 DrawScreen::recordCount() {
    qint64 n = -1;
    ShowingDbErrors([&] { n = WinnerStore(m_db).recordCount(); }, hooks.showError);
    return n;
}

void DrawScreen::clearResults() {
    ShowingDbErrors([&] { WinnerStore(m_db).resetResults(); }, hooks.showError);
}

void DrawScreen::closeProgram() {
    m_quitting = true;
    if (!m_inCloseEvent)
        close();
}

void DrawScreen::openWinnersList() {
    if (!showWinnersList)
        return;
    showWinnersList();
    refreshAfterList();
}

void DrawScreen::refreshAfterList() {
    ShowingDbErrors(
        [&] {
            // The winner on the screen may have been voided, or every result
            // cleared or restored: the screen then goes back to rest.
            // Every winner on the screen still has a record, or the stage clears.
            QVector<RollPhoto> shown = m_gridWinners;
            if (shown.isEmpty() && m_shownWinner.tpid != 0)
                shown << m_shownWinner;
            const QVector<WinnerRow> records = WinnerStore(m_db).records();
            bool stillWon = true;
            for (const RollPhoto& w : shown)
                stillWon = stillWon &&
                           std::any_of(records.begin(), records.end(), [&w](const WinnerRow& r) {
                               return r.pzpath == w.pzpath && r.xm == w.xm;
                           });
            QString caption = m_engine.startupCaption();
            const bool allDrawn = caption.isEmpty() && !WinnersList(m_db).hasUnfinishedPrize();
            if (!stillWon && !m_engine.isRolling()) {
                m_shownWinner = RollPhoto();
                m_gridWinners.clear();
                m_grid->clearCells();
                m_grid->hide();
                m_photoFrame->blank();
                m_photoFrame->hide();
                m_nameLabel->clear();
                m_stage.resultsChanged(allDrawn);
            }
            if (allDrawn) {
                if (!m_engine.isRolling()) {
                    m_nameLabel->clear();
                    m_stage.resultsChanged(true);
                    showEndScreen();
                }
                caption = DrawEngine::kAllDrawnCaption;
            } else {
                hideEndScreen(); // a void reopened a prize
            }
            setCaption(caption);
        },
        hooks.showError);
    refreshSigninWall();
}

void DrawScreen::setStatus(const QString& text) {
    m_statusLabel->setText(text);
    m_statusLabel->setVisible(!text.isEmpty());
    m_statusLabel->raise();
    if (m_signinWall && m_signinWall->isVisible())
        placeSigninWall(); // around the line, or over the room it left
}

void DrawScreen::showLastWinner() {
    // A winner stored by a draw screen that ended before it could show them
    // (killed while slowing down) is announced now.
    ShowingDbErrors(
        [&] {
            if (const std::optional<WinnerRow> last = WinnerStore(m_db).lastRecord())
                setStatus(kLastWinner + last->mc + QStringLiteral("　") + last->xm);
        },
        [](const QString&) {});
}
