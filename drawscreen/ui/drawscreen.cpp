/*
 * The full-screen draw window builds its pictures, labels, photo frame, grid and end panel, and
 * places them with StageGeometry from the stored look. The constructor wires the timers. The first
 * show opens the database, loads ScreenSetup, applies the look, sets the timer intervals, prepares
 * the next draw and starts the cache, idle and full-screen timers. Roll steps take images that
 * m_prefetch has ready, mark them shown in m_engine and request more. relayout rebuilds
 * m_geometry, which setCaption and layoutEndPanel then read, so it must run after any size or look
 * change.
 */
#include "drawscreen/ui/drawscreen.h"

#include "checkin/core/qrcode.h"
#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/drawlogstore.h"
#include "datastore/prizestore.h"
#include "datastore/rosterstore.h"
#include "datastore/startup.h"
#include "datastore/winnerstore.h"
#include "drawlog/core/drawlogcheck.h"
#include "drawscreen/ui/checkinbadge.h"
#include "drawscreen/ui/photoframe.h"
#include "drawscreen/ui/photogrid.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/signinwall.h"
#include "drawscreen/ui/stagetext.h"
#include "drawscreen/ui/winnersound.h"
#include "imaging/artwork.h"
#include "imaging/palette.h"
#include "imaging/photocache.h"
#include "stage/stagegeometry.h"
#include "stage/stagelayout.h"
#include "stage/stagepainter.h"
#include "widgets/messageboxes.h"

#include "player/musicplayer.h"
#include "player/ui/playerpanel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScreen, "vanteo.screen", QtWarningMsg)

namespace {

// An empty or non-file path gives a null image, so callers keep what they had. Auto-transform
// applies the file's orientation tag.
QImage readPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader r(path);
    r.setAutoTransform(true);
    return r.read();
}

// Overlay labels: translucent and mouse-transparent, with the autoSize flag stored as a dynamic
// property.
QLabel* makeLabel(QWidget* parent, const QRect& bounds, bool autoSize) {
    auto* l = new QLabel(parent);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(bounds);
    l->setProperty("autoSize", autoSize);
    l->setAttribute(Qt::WA_TransparentForMouseEvents); // never in the way of the trophy
    return l;
}

// The window as designed, until the stored look is read.
Look DesignedLook() {
    // relayout and setCaption use this look until m_lookLoaded is set. If the database never
    // opens, the window stays this way.
    Look l;
    l.ztdx = 24;
    l.btmc = StageLayout::defaultTitle();
    l.leftr = 144;
    l.topr = 9;
    l.zpleft = 178;
    l.zptop = 154;
    l.zpcd = 645;
    l.zpkd = 440;
    return l;
}

} // namespace

DrawScreen::DrawScreen(DbSession& db, const QString& installDir, QWidget* parent)
    : QWidget(parent), m_db(db), m_installDir(installDir), m_engine(db), m_stage(*this) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Lorvenix"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    // The designed size is set before buildControls, so its relayout lays out at 995×720.
    resize(kDesignedWidth, kDesignedHeight);

    hooks = MessageBoxes(this);

    buildControls();
    // Repeats; its interval comes from the setup in onFirstShow.
    m_autoStopTimer.setSingleShot(false);
    m_fullScreenTimer.setSingleShot(true);
    // Full screen comes 1400 ms after the first show, not at once.
    m_fullScreenTimer.setInterval(1400);
    m_finishTimer.setSingleShot(true);
    m_stageTimer.setSingleShot(true);
    connect(&m_stageTimer, &QTimer::timeout, this, &DrawScreen::stageTick);
    // Every 40 ms, winners whose photos were not yet read are tried again.
    m_gridFill.setInterval(40);
    connect(&m_gridFill, &QTimer::timeout, this, &DrawScreen::showGridWinners);
    m_cacheTimer.setSingleShot(true);
    // Each resize restarts this single shot, so cache work starts only once the size has held
    // still for 2000 ms.
    m_cacheTimer.setInterval(2000);
    connect(&m_cacheTimer, &QTimer::timeout, this, &DrawScreen::startCacheWork);
    m_idleTimer.setInterval(2000);
    connect(&m_idleTimer, &QTimer::timeout, this, &DrawScreen::idleCheck);
    connect(&m_finishTimer, &QTimer::timeout, this, &DrawScreen::finishTick);
    connect(&m_rollTimer, &QTimer::timeout, this, &DrawScreen::rollTick);
    connect(&m_autoStopTimer, &QTimer::timeout, this, &DrawScreen::autoStop);
    connect(&m_fullScreenTimer, &QTimer::timeout, this, &DrawScreen::enterFullScreen);
    m_sound = new WinnerSound(this);
    m_music = new PlayerPanel(PlayerPanel::Host::DrawScreen, nullptr, this);
    m_music->hide();
    // The badge is created after buildControls, so the relayout there finds m_checkinBadge null.
    // The badge gets its first spot at the next relayout.
    m_checkinBadge = new CheckinBadge(db, this);
    m_signinWall = new SigninWall(this);
}

DrawScreen::~DrawScreen() = default;

void DrawScreen::buildControls() {
    m_trophy = new PictureLabel(this);
    // These fixed geometries hold only until relayout at the end of this method.
    m_trophy->setGeometry(912, 16, 81, 65);
    m_trophy->setArtwork(StagePainter::kTrophyArtwork, &Artwork::trophy);
    m_trophy->setClickable(true);
    m_trophy->setToolTip(QStringLiteral("点击查询中奖名单"));
    connect(m_trophy, &PictureLabel::clicked, this, &DrawScreen::onTrophyClicked);

    QFont bold = font();
    bold.setBold(true);

    m_startButton = new PictureLabel(this);
    m_startButton->setGeometry(848, 650, 100, 50);
    m_startButton->setArtwork(StagePainter::kStartArtwork, &Artwork::startButton);
    m_startButton->setClickable(true);
    m_startButton->setToolTip(QStringLiteral("按空格键开始抽奖，再按一下停止！"));
    connect(m_startButton, &PictureLabel::clicked, this, &DrawScreen::onStartClicked);

    m_nameLabel = makeLabel(this, QRect(136, 79, 737, 31), false);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFont(bold);
    m_nameLabel->setStyleSheet(QStringLiteral("color: yellow"));
    m_nameLabel->hide();

    m_statusLabel = makeLabel(this, QRect(136, 100, 737, 40), false);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    QFont status = bold;
    status.setPixelSize(26);
    m_statusLabel->setFont(status);
    m_statusLabel->setStyleSheet(QStringLiteral("color: yellow"));
    m_statusLabel->hide();

    m_photoFrame = new PhotoFrame(this);
    m_photoFrame->hide();
    m_grid = new PhotoGrid(this);
    m_grid->setObjectName(QStringLiteral("photoGrid"));
    m_grid->hide();
    // Above the frame: the title and caption are never hidden by it.
    m_titleLabel = new StageText(this);
    m_titleLabel->setObjectName(QStringLiteral("title"));
    m_prizeCaption = new StageText(this);
    m_prizeCaption->setObjectName(QStringLiteral("caption"));
    m_hintLabel = new StageText(this);
    m_hintLabel->setObjectName(QStringLiteral("hint"));
    // Later siblings stack above earlier ones, so the status label is raised back over the three
    // StageTexts made after it.
    m_statusLabel->raise();

    m_endPanel = new QWidget(this);
    m_endPanel->setObjectName(QStringLiteral("endPanel"));
    m_endPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* end = new QVBoxLayout(m_endPanel);
    end->setContentsMargins(0, 0, 0, 0);
    end->addStretch();
    // The four end labels go in this order between two stretches, which centre them vertically in
    // the panel.
    for (QLabel** l : {&m_endTitle, &m_endCount, &m_endHead, &m_endCode}) {
        *l = new QLabel(m_endPanel);
        (*l)->setAlignment(Qt::AlignCenter);
        end->addWidget(*l, 0, Qt::AlignHCenter);
    }
    end->addStretch();
    m_endTitle->setText(DrawEngine::kAllDrawnCaption);
    m_endHead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_endPanel->hide();

    m_contextMenu = new QMenu(this);
    m_quitAction = m_contextMenu->addAction(QStringLiteral("退出"));
    connect(m_quitAction, &QAction::triggered, this, &DrawScreen::onQuitTriggered);

    // Lays out the designed look; the stored look replaces it in onFirstShow.
    relayout();
}

void DrawScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent fires on every show, for example after a minimize, but the database is opened only
    // once.
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

void DrawScreen::onFirstShow() {
    EnsureWorkFolders(m_installDir);
    QString why;
    // On failure no timer starts and m_lookLoaded stays false.
    if (!OpenDrawDatabase(m_db, m_installDir, &why)) {
        hooks.error(why);
        return; // the window keeps its designed look
    }
    // Said when the program starts, not at the first stop on stage.
    const QString cannotWrite = DatabaseWriteProblem(m_db);
    if (!cannotWrite.isEmpty())
        hooks.error(cannotWrite);
    m_nameLabel->clear();
    try {
        // Paths first, so a fresh installation finds its pictures at once.
        RebaseStoredPaths(m_db, m_installDir);
        m_setup = LoadScreenSetup(m_db);
        applyLook();
        // Assigned directly, not through setCaption: the relayout below fits it with the loaded
        // look.
        m_caption = m_engine.startupCaption(); // fitted once the layout is recorded
        m_startButton->show();
    } catch (const DbError& e) {
        hooks.error(e.message());
        return;
    }
    m_autoStopTimer.setInterval(m_setup.autoStopMs);
    // A stored interval below 10, including 0 or a negative one, rolls at 10 ms.
    m_rollTimer.setInterval(std::max(m_setup.rollIntervalMs, kMinRollIntervalMs));
    m_engine.setHighestPhotoNo(m_setup.highestPhotoNo);
    m_engine.setUntargetableFinish(m_setup.untargetableFinish);
    // The hold is the roll interval plus 1200 ms: 50 gives 1250. A negative interval counts as 0,
    // giving 1200.
    m_stage.setHoldMs(std::max(0, m_setup.rollIntervalMs) + 1200);
    m_lookLoaded = true;
    relayout();
    // Set after relayout, so photoBox is the frame at the loaded look's size. prepareNextDraw
    // below then requests photos at that size.
    m_prefetch.setTarget(photoBox(), m_setup.look.stretch);
    m_prefetch.setCacheFolder(PhotoCache::folderOf(m_installDir));
    prepareNextDraw();
    m_cacheTimer.start();
    m_idleTimer.start();
    m_music->player()->setLoopPlaylist(true);
    m_music->player()->setPlaylist(m_setup.playlist);
    m_fullScreenTimer.start();
    if (m_setup.playBackgroundMusic)
        m_music->onPlayClicked();
    showLastWinner();
    // A draw that has ended shows its end again when the screen is reopened.
    ShowingDbErrors(
        [&] {
            // The end screen shows when there is no caption, at least one winner and no unfinished
            // prize. A DbError is swallowed and the end screen is skipped.
            if (m_caption.isEmpty() && WinnerStore(m_db).recordCount() > 0 &&
                !PrizeStore(m_db).hasUnfinished()) {
                setCaption(DrawEngine::kAllDrawnCaption);
                m_stage.resultsChanged(true);
                showEndScreen();
            }
        },
        [](const QString&) {});
    refreshSigninWall();
}

void DrawScreen::applyLook() {
    m_photoFrame->blank();
    // A readable background replaces the stored picture, and clearing m_backdrop makes the next
    // paint redraw it. The frame's wallpaper ends as zppath if readable, else backpath, else
    // blank.
    const QImage back = readPicture(m_setup.backpath);
    if (!back.isNull()) {
        m_photoFrame->setWallpaper(back);
        m_backgroundPicture = back;
        m_backdrop = QPixmap();
    }
    const QImage wall = readPicture(m_setup.look.zppath);
    if (!wall.isNull())
        m_photoFrame->setWallpaper(wall);
    update();
}

void DrawScreen::paintEvent(QPaintEvent* event) {
    // The backdrop is drawn once per size: the roll repaints parts of it.
    const qreal dpr = devicePixelRatioF();
    // Rebuilt only when the pixel size changes: 995×720 at ratio 1.5 rounds to 1493×1080.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_backdrop.size() != pixels) {
        m_backdrop = QPixmap(pixels);
        m_backdrop.setDevicePixelRatio(dpr);
        QPainter b(&m_backdrop);
        StagePainter::paintBackground(b, size(), m_backgroundPicture, dpr);
    }
    QPainter p(this);
    // Clipping to the damaged region keeps each roll update to a partial copy.
    p.setClipRegion(event->region());
    p.drawPixmap(0, 0, m_backdrop);
}

QSize DrawScreen::photoBox() const {
    // Photos are prepared at the screen's own pixels: sharp when it is scaled.
    return (QSizeF(m_photoFrame->size()) * devicePixelRatioF()).toSize();
}

void DrawScreen::setCaption(const QString& caption) {
    // The same caption again refits nothing.
    if (caption == m_caption)
        return;
    m_caption = caption;
    // Only the caption is fitted again: a press changes nothing else.
    m_geometry.placeCaption(caption);
    const Look look = m_lookLoaded ? m_setup.look : DesignedLook();
    m_prizeCaption->setGeometry(m_geometry.caption);
    m_prizeCaption->setText(caption.isEmpty() ? QStringList() : QStringList{m_geometry.captionText},
                            m_geometry.captionFont, Palette::color(look.ztys));
}

QString DrawScreen::captionText() const {
    return m_prizeCaption->text();
}

void DrawScreen::relayout() {
    // Everything from the stored look at this window's size, as the settings
    // program's preview lays it out.
    const Look look = m_lookLoaded ? m_setup.look : DesignedLook();
    // m_geometry is fully recomputed here, and later setCaption and layoutEndPanel calls read it.
    m_geometry = StageGeometry::of(look, size(), m_caption);
    const StageGeometry& g = m_geometry;
    const QColor colour = Palette::color(look.ztys);
    m_photoFrame->setGeometry(g.frame);
    m_grid->setGeometry(g.frame);
    m_trophy->setGeometry(g.trophy);
    m_startButton->setGeometry(g.startButton);
    m_titleLabel->setGeometry(g.title);
    m_titleLabel->setText(g.titleLines, g.titleFont, colour);
    m_prizeCaption->setGeometry(g.caption);
    m_prizeCaption->setText(m_caption.isEmpty() ? QStringList() : QStringList{g.captionText},
                            g.captionFont, colour);
    m_hintLabel->setGeometry(g.hint);
    m_hintLabel->setText({StageGeometry::kHint}, g.hintFont, Qt::white);
    // Saving, the last winner: across the top of the frame.
    const int band = std::max(24, g.frame.height() / 7);
    m_statusLabel->setGeometry(g.frame.x(), g.frame.y(), g.frame.width(), band);
    QFont status = g.titleFont;
    status.setPixelSize(std::max(14, band * 3 / 5));
    m_statusLabel->setFont(status);
    // bottom() is the frame's last row, so the name band ends at the frame's foot.
    m_nameLabel->setGeometry(g.frame.x(), g.frame.bottom() - band, g.frame.width(), band);
    layoutEndPanel();
    placeSigninWall();
    if (m_checkinBadge)
        m_checkinBadge->setSpot(
            g.freeSpot(80, std::clamp(height() / 4, 120, 320), std::max(18, height() / 40)));
    // Raised after layoutEndPanel raises the end panel, so these three stay on top of it.
    m_statusLabel->raise();
    m_trophy->raise();
    m_startButton->raise();
}

void DrawScreen::layoutEndPanel() {
    // Where the photos rolled; the texts and the code sized to it, so they
    // read from the back of the hall.
    const QRect area = m_photoFrame->geometry();
    m_endPanel->setGeometry(area);
    // A 440-high frame gives a 55 px title, 31 px count, 36 px head and a 176 px code. The floor
    // of 120 keeps a tiny frame readable.
    const int h = std::max(120, area.height());
    const QString colour =
        QStringLiteral("color: %1").arg(Palette::color(m_setup.look.ztys).name());
    QFont big = m_geometry.titleFont;
    big.setPixelSize(std::max(16, h / 8));
    m_endTitle->setFont(big);
    m_endTitle->setStyleSheet(colour);
    QFont line = big;
    line.setPixelSize(std::max(12, h / 14));
    m_endCount->setFont(line);
    m_endCount->setStyleSheet(colour);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    mono.setPixelSize(std::max(12, h / 12));
    m_endHead->setFont(mono);
    m_endHead->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0,0,0,150); padding: 2px 12px"));
    // The code is drawn only once a hash is known. It is re-encoded at each layout, so it scales
    // with the window.
    if (!m_endHash.isEmpty())
        m_endCode->setPixmap(
            QPixmap::fromImage(QrCode::EncodeScaled(m_endHash, std::max(80, h * 2 / 5))));
    // Activating the layout re-centres the labels at once after the font and pixmap changes.
    m_endPanel->layout()->activate();
    m_endPanel->raise();
}

void DrawScreen::showEndScreen() {
    // A DbError leaves the previous texts and hash.
    ShowingDbErrors(
        [&] {
            const qint64 winners = WinnerStore(m_db).recordCount();
            m_endHash = DrawLogStore(m_db).last().hash;
            m_endCount->setText(QStringLiteral("共 %1 名中奖者").arg(winners));
            m_endHead->setText(QStringLiteral("抽奖记录校验码 ") +
                               DrawLogReport::shortHead(m_endHash));
            m_endHead->setToolTip(m_endHash);
        },
        [](const QString&) {});
    m_photoFrame->hide();
    m_gridFill.stop();
    m_gridWinners.clear();
    m_grid->clearCells();
    m_grid->hide();
    m_signinWall->hide();
    m_startButton->hide();          // nothing is left to start
    m_checkinBadge->setIdle(false); // one code on the screen: the draw log's
    setStatus(QString());
    m_endPanel->show();
    // Laid out after showing, so the code is encoded from the hash just read.
    layoutEndPanel();
}

void DrawScreen::hideEndScreen() {
    // When the end panel is already hidden, the start button and badge are left as they are.
    if (!m_endPanel->isVisible())
        return;
    m_endPanel->hide();
    m_startButton->show();
    m_checkinBadge->setIdle(true);
}

void DrawScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
    // Before the first show nothing is prepared. After it, the cache box and prefetch target
    // follow the new size, and grid mode uses the grid's own cell box.
    if (m_shown) {
        m_prefetch.setCacheBox(photoBox());
        m_prefetch.setTarget(gridMode() ? m_grid->photoBox() : photoBox(), m_setup.look.stretch);
        requestUpcoming();
        m_cacheTimer.start(); // the cache follows the frame's new size
    }
}

void DrawScreen::enterFullScreen() {
    m_fullScreenTimer.stop();
    if (QScreen* s = screen())
        setGeometry(s->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void DrawScreen::startCacheWork() {
    // Everyone who can still win, prepared at the frame's size while nothing
    // rolls; the settings program prepares new photos at the same size.
    if (!IsDatabaseOpen(m_db) || photoBox().isEmpty())
        return;
    QStringList sources;
    try {
        for (const RollPhoto& p : RosterStore(m_db).eligible(m_engine.highestPhotoNo()))
            sources << p.pzpath;
    } catch (const DbError& e) {
        qCWarning(lcScreen) << "listing photos for the cache:" << e.message();
        return;
    }
    const PhotoCache cache(PhotoCache::folderOf(m_installDir));
    cache.rememberBox(photoBox(), m_setup.look.stretch);
    m_cacheBuilder.build(cache.folder(), sources, photoBox(), m_setup.look.stretch);
    // A cache started mid-roll begins paused.
    setCacheWorkPaused(m_engine.isRolling());
}

void DrawScreen::setCacheWorkPaused(bool paused) {
    m_cacheBuilder.setPaused(paused);
}

void DrawScreen::prepareNextDraw() {
    try {
        m_engine.prepare();
        // Upcoming photos are requested only when prepare succeeded.
        requestUpcoming();
    } catch (const DbError& e) {
        // The next press reads again and reports what is wrong.
        qCWarning(lcScreen) << "preparing the next draw:" << e.message();
    }
}

void DrawScreen::idleCheck() {
    // A participant checked in or a change made in the settings program is
    // read now (one cheap look when nothing changed), not at the next press.
    if (m_engine.isRolling() || m_engine.isFinishing() || m_engine.isSaving() ||
        !IsDatabaseOpen(m_db))
        return;
    prepareNextDraw();
    refreshSigninWall(); // someone who checked in meanwhile joins the wall
}

void DrawScreen::requestUpcoming() {
    // Nothing is left to prefetch once every prize is drawn.
    if (m_engine.state() == DrawEngine::State::AllDrawn)
        return;
    // The grid asks for three photos per cell (six cells ask for 18); one frame asks for 8.
    for (const RollPhoto& p : m_engine.upcoming(gridMode() ? m_grid->count() * 3 : 8))
        m_prefetch.request(p.tpid, p.pzpath);
}

bool DrawScreen::gridMode() const {
    return m_grid->isVisible();
}

bool DrawScreen::showNextGridPhotos() {
    // As many different people as there are cells, among the upcoming photos
    // that are ready; a cell whose next one is still being read keeps its own.
    const int cells = m_grid->count();
    const qreal dpr = devicePixelRatioF();
    QVector<qint64> shown;
    // used keeps a person who is listed twice out of a second cell. Anyone not yet read is skipped
    // and stays upcoming.
    QSet<qint64> used;
    for (const RollPhoto& p : m_engine.upcoming(cells * 3)) {
        if (shown.size() >= cells)
            break;
        QImage photo;
        if (used.contains(p.tpid) || !m_prefetch.take(p.tpid, &photo))
            continue;
        photo.setDevicePixelRatio(dpr);
        // Cells fill from 0; cells past the number shown keep their previous photo.
        m_grid->setCell(int(shown.size()), photo, p.xm);
        used.insert(p.tpid);
        shown << p.tpid;
    }
    m_engine.markShownMany(shown);
    requestUpcoming();
    // False when nothing was ready, so the step shows nothing new.
    return !shown.isEmpty();
}

void DrawScreen::showGridWinners() {
    const qreal dpr = devicePixelRatioF();
    bool waiting = false;
    for (int i = 0; i < m_gridWinners.size(); ++i) {
        const RollPhoto& w = m_gridWinners[i];
        QImage photo;
        if (m_prefetch.take(w.tpid, &photo)) {
            photo.setDevicePixelRatio(dpr);
            m_grid->setCell(i, photo, w.xm);
        } else {
            m_prefetch.request(w.tpid, w.pzpath);
            // A cell already showing this winner's photo is not blanked while the next read is
            // awaited.
            if (!m_grid->hasPhoto(i) || m_grid->nameAt(i) != w.xm)
                m_grid->setCell(i, QImage(), w.xm); // the name now, the photo when read
            waiting = true;
        }
    }
    m_grid->setWinners(true);
    // Repeats every 40 ms until every winner's photo is in, then stops itself.
    if (waiting)
        m_gridFill.start();
    else
        m_gridFill.stop();
}

bool DrawScreen::showNextRollingPhoto() {
    // The first upcoming photo that is ready is shown; one still being read
    // keeps its place for a later step. The tick never waits.
    bool shownNew = false;
    const QVector<RollPhoto> upcoming = m_engine.upcoming(kTickLookahead);
    const qint64 shown = m_engine.currentPhotoNo();
    // The photo on screen is skipped, so the roll does not show it twice in a row, unless it is
    // the only one upcoming. With an empty list, onlyOne is true but the loop has nothing to show.
    const bool onlyOne = std::all_of(upcoming.begin(), upcoming.end(),
                                     [shown](const RollPhoto& p) { return p.tpid == shown; });
    for (const RollPhoto& p : upcoming) {
        QImage photo;
        if ((p.tpid == shown && !onlyOne) || !m_prefetch.take(p.tpid, &photo))
            continue;
        // A missing, broken or stuck file rolls as a card with the name.
        m_nameLabel->setText(p.xm);
        photo.setDevicePixelRatio(devicePixelRatioF());
        m_photoFrame->setPhoto(photo, p.xm);
        m_engine.markShown(p.tpid);
        shownNew = true;
        break;
    }
    // Refills the prefetcher after a take, even when the step showed nothing.
    requestUpcoming();
    return shownNew;
}
