#pragma once

#include "widgets/messagehooks.h"

#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/screensetup.h"
#include "drawscreen/ui/formresizer.h"
#include "imaging/photocachebuilder.h"
#include "imaging/photoprefetcher.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QAction;
class CheckinBadge;
class PhotoFrame;
class PictureLabel;
class DbSession;
class WinnerSound;
class PlayerPanel;

// The full-screen draw screen. The draw itself is DrawEngine's; this window
// only forwards events and shows results.
class DrawScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesignedWidth = 995;
    static constexpr int kDesignedHeight = 720;
    static constexpr int kMinRollIntervalMs = 10;
    static constexpr int kTickLookahead = 8; // photos a tick may choose from
    static inline const QString kCloseQuestion = QStringLiteral("您要清除保存了的中奖记录吗？");
    // The key a press stands for: a presenter's forward button is Space.
    static int drawKey(int key);

    DrawScreen(DbSession& db, const QString& installDir, QWidget* parent = nullptr);
    ~DrawScreen() override;

    // Message boxes go through these, so tests can answer them.
    MessageHooks hooks;
    // Opens the winners list (set by the program; none in tests).
    std::function<void()> openWinnersList;

    void onFirstShow();     // opens the database and shows the stored look
    void onStartClicked();  // the start picture or Space: starts or stops the roll
    void rollTick();        // the roll timer's step: the next photo
    void autoStop();        // the automatic stop's timer ran out
    void enterFullScreen(); // a moment after the window first shows
    void onQuitTriggered();
    void onTrophyClicked();
    void endPause(); // the pause after a stop is over
    // One step of the roll slowing down after a stop with the untargetable
    // finish; the last one rests on the winner.
    void finishTick();

    DrawEngine& engine() { return m_engine; }
    PhotoFrame* photoFrame() const { return m_photoFrame; }
    QLabel* prizeCaption() const { return m_prizeCaption; }
    QLabel* titleLabel() const { return m_titleLabel; }
    PictureLabel* startButton() const { return m_startButton; }
    PictureLabel* trophy() const { return m_trophy; }
    const ScreenSetup& setup() const { return m_setup; }
    bool isPausing() const { return m_pausing; }
    bool isFinishing() const { return m_engine.isFinishing(); }
    QTimer& finishTimer() { return m_finishTimer; }
    QTimer& rollTimer() { return m_rollTimer; }
    QTimer& autoStopTimer() { return m_autoStopTimer; }
    PhotoPrefetcher& prefetcher() { return m_prefetch; }
    PhotoCacheBuilder& cacheBuilder() { return m_cacheBuilder; }
    void startCacheWork(); // prepares the display cache while the screen is idle
    PlayerPanel* musicPanel() const { return m_music; }
    CheckinBadge* checkinBadge() const { return m_checkinBadge; }
    void refreshCaption(); // after the winners list closes

signals:
    // A winner was stored: a winners list that is open reads it in.
    void winnerRecorded();

public:
    void closeWithoutQuestion(); // the results were cleared: the program ends

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    void applyLook();
    void placeTrophy();
    // Title, caption, trophy and hint fitted to the window as it is now.
    void fitStage();
    void setCaption(const QString& caption);
    void fitCaption();
    QSize photoBox() const;
    void stopRolling();
    void requestUpcoming();
    void prepareNextDraw();
    void idleCheck();
    void startPause();
    void holdInput();
    void setCacheWorkPaused(bool paused);
    void showWinner(const RollPhoto& winner);
    void beginFinish(const DrawEngine::PressResult& r);
    bool showNextRollingPhoto();

    DbSession& m_db;
    QString m_installDir;
    DrawEngine m_engine;
    ScreenSetup m_setup;
    PhotoPrefetcher m_prefetch;
    PhotoCacheBuilder m_cacheBuilder;
    QTimer m_cacheTimer; // starts the cache work once the size has settled
    QTimer m_idleTimer;  // between draws: reads again what other programs changed
    FormResizer m_resizer;

    PictureLabel* m_background = nullptr;
    PictureLabel* m_trophy = nullptr;
    QLabel* m_prizeCaption = nullptr;
    PictureLabel* m_startButton = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    PhotoFrame* m_photoFrame = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_quitAction = nullptr;
    QTimer m_autoStopTimer;
    QTimer m_rollTimer;
    QTimer m_fullScreenTimer;
    QTimer m_pauseTimer;
    QTimer m_finishTimer;
    QVector<int> m_finishDelays; // what is left of the slowing down
    RollPhoto m_finishWinner;
    WinnerSound* m_sound = nullptr;
    PlayerPanel* m_music = nullptr;
    CheckinBadge* m_checkinBadge = nullptr; // the phone check-in's code while idle

    bool m_shown = false;
    bool m_pausing = false;
    bool m_stopWhenShown = false;
    int m_pendingKey = 0;
    bool m_closeAsked = false;
    QString m_caption;   // the prize caption in full
    QFont m_captionFont; // its font before fitting
};
