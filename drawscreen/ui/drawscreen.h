#pragma once

#include "widgets/messagehooks.h"

#include "drawscreen/core/drawengine.h"
#include "drawscreen/core/screensetup.h"
#include "drawscreen/core/stage.h"
#include "drawscreen/ui/stagetext.h"
#include "imaging/photocachebuilder.h"
#include "imaging/photoprefetcher.h"
#include "stage/stagegeometry.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QAction;
class CheckinBadge;
class SigninWall;
class PhotoFrame;
class PhotoGrid;
class PictureLabel;

class DbSession;
class WinnerSound;
class PlayerPanel;

// The full-screen draw screen. The draw is DrawEngine's and what each key,
// click and timer means is the Stage's; this window forwards its events to
// the stage and paints what the stage and the engine say.
class DrawScreen : public QWidget, private StageScreen {
    Q_OBJECT
public:
    static constexpr int kDesignedWidth = 995;
    static constexpr int kDesignedHeight = 720;
    static constexpr int kMinRollIntervalMs = 10;
    static constexpr int kTickLookahead = 8; // photos a tick may choose from
    static inline const QString kLastWinner = QStringLiteral("上次抽出：");

    DrawScreen(DbSession& db, const QString& installDir, QWidget* parent = nullptr);
    ~DrawScreen() override;

    // Message boxes go through these, so tests can answer them.
    MessageHooks hooks;
    // Runs the winners list (set by the program; none in tests).
    std::function<void()> showWinnersList;

    void onFirstShow();     // opens the database and shows the stored look
    void onStartClicked();  // the start picture
    void rollTick();        // the roll timer's step: the next photo
    void autoStop();        // the automatic stop's timer ran out
    void enterFullScreen(); // a moment after the window first shows
    void onQuitTriggered();
    void onTrophyClicked();
    // One step of the roll slowing down after a stop with the untargetable
    // finish; the last one rests on the winner.
    void finishTick();
    void stageTick(); // the stage's clock is due
    // The roll's own timers stop: its ticks come from the caller (benchmarks
    // that time each tick).
    void stopRollTimers();

    Stage& stage() { return m_stage; }
    DrawEngine& engine() { return m_engine; }
    PhotoFrame* photoFrame() const { return m_photoFrame; }
    PhotoGrid* photoGrid() const { return m_grid; }
    StageText* prizeCaption() const { return m_prizeCaption; }
    StageText* titleLabel() const { return m_titleLabel; }
    StageText* hintLabel() const { return m_hintLabel; }
    QString captionText() const; // as shown (fitted)
    const StageGeometry& stageGeometry() const { return m_geometry; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QWidget* endPanel() const { return m_endPanel; }
    PictureLabel* startButton() const { return m_startButton; }
    PictureLabel* trophy() const { return m_trophy; }
    const ScreenSetup& setup() const { return m_setup; }
    bool isFinishing() const { return m_engine.isFinishing(); }
    bool isRolling() const { return m_rollTimer.isActive(); }
    PhotoPrefetcher& prefetcher() { return m_prefetch; }
    PhotoCacheBuilder& cacheBuilder() { return m_cacheBuilder; }
    void startCacheWork(); // prepares the display cache while the screen is idle
    PlayerPanel* musicPanel() const { return m_music; }
    CheckinBadge* checkinBadge() const { return m_checkinBadge; }
    SigninWall* signinWall() const { return m_signinWall; }
    // The sign-in wall's setting and arrivals read again; it shows while the
    // draw is idle (nothing rolling, no winner on the screen, not the end).
    void refreshSigninWall();
    // After the winners list closed: the caption, and the stage when the
    // winner on the screen was voided or the results cleared.
    void refreshAfterList();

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
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // StageScreen: what the stage asks of the lottery and the screen.
    DrawEngine::PressResult press() override;
    DrawEngine::PressResult retrySave() override;
    void giveUpSave() override;
    void startRolling(const DrawEngine::PressResult& r) override;
    void stopRolling() override;
    void slowDown(const DrawEngine::PressResult& r) override;
    void showSaving() override;
    void showWinner(const DrawEngine::PressResult& r) override;
    void showAllDrawn(const DrawEngine::PressResult& r) override;
    void showCaption(const QString& caption) override;
    void tell(const QString& message) override;
    void warn(const QString& message) override;
    void holdRoll(bool held) override;
    void winnerSound() override;
    CloseAnswer askClose(const QString& question) override;
    bool confirmClear(const QString& question) override;
    qint64 recordCount() override;
    void clearResults() override;
    void closeProgram() override;
    void openWinnersList() override;

    void armStage(); // the stage's next tick
    void buildControls();
    void applyLook();
    // Everything placed and fitted for the window's size, the look and caption.
    void relayout();
    void setCaption(const QString& caption);
    QSize photoBox() const;
    void requestUpcoming();
    void prepareNextDraw();
    void idleCheck();
    void setCacheWorkPaused(bool paused);
    void showWinnerName(const RollPhoto& winner);
    void setStatus(const QString& text);
    void showLastWinner();
    // Every prize drawn: how many won and the draw log's head, large enough
    // to photograph from the hall, where the photos rolled.
    void showEndScreen();
    void hideEndScreen();
    void layoutEndPanel();
    bool showNextRollingPhoto();
    // A draw of several winners: a different person in every cell.
    bool showNextGridPhotos();
    // The winners in the cells, each photo as soon as it is read.
    void showGridWinners();
    bool gridMode() const;
    bool signinWallMayShow() const;
    void placeSigninWall();

    DbSession& m_db;
    QString m_installDir;
    DrawEngine m_engine;
    Stage m_stage;
    ScreenSetup m_setup;
    static constexpr int kSinglePrefetch = 32; // whole-frame pictures kept ready
    PhotoPrefetcher m_prefetch{kSinglePrefetch};
    PhotoCacheBuilder m_cacheBuilder;
    QTimer m_cacheTimer; // starts the cache work once the size has settled
    QTimer m_idleTimer;  // between draws: reads again what other programs changed
    QTimer m_stageTimer; // the stage's clock
    StageGeometry m_geometry;
    bool m_lookLoaded = false;
    QImage m_backgroundPicture; // the stored one; the artwork when null
    QPixmap m_backdrop;         // it, drawn at the window's size

    PictureLabel* m_trophy = nullptr;
    StageText* m_prizeCaption = nullptr;
    PictureLabel* m_startButton = nullptr;
    QLabel* m_nameLabel = nullptr;
    StageText* m_hintLabel = nullptr;
    StageText* m_titleLabel = nullptr;
    QLabel* m_statusLabel = nullptr; // saving, the last winner, what cannot be written
    PhotoFrame* m_photoFrame = nullptr;
    PhotoGrid* m_grid = nullptr;
    QVector<RollPhoto> m_gridWinners; // the winners the cells show or are about to
    QTimer m_gridFill;                // photos of winners still being read
    QWidget* m_endPanel = nullptr;
    QLabel* m_endTitle = nullptr;
    QLabel* m_endCount = nullptr;
    QLabel* m_endHead = nullptr;
    QLabel* m_endCode = nullptr;
    QString m_endHash; // the head the code holds
    QMenu* m_contextMenu = nullptr;
    QAction* m_quitAction = nullptr;
    QTimer m_autoStopTimer;
    QTimer m_rollTimer;
    QTimer m_fullScreenTimer;
    QTimer m_finishTimer;
    QVector<int> m_finishDelays; // what is left of the slowing down
    RollPhoto m_finishWinner;
    RollPhoto m_shownWinner; // the stored winner on the screen, if any
    WinnerSound* m_sound = nullptr;
    PlayerPanel* m_music = nullptr;
    CheckinBadge* m_checkinBadge = nullptr; // the phone check-in's code while idle
    SigninWall* m_signinWall = nullptr;     // who checked in, while idle
    DataStamp m_wallStamp;                  // the database as the wall last read it
    bool m_wallWanted = false;              // the look setting, as then read

    bool m_shown = false;
    bool m_quitting = false; // closing was decided: the close event goes through
    bool m_inCloseEvent = false;
    bool m_rollHeld = false; // a question is open: the roll holds still
    int m_autoStopLeftMs = -1;
    QString m_caption; // the prize caption in full
};
