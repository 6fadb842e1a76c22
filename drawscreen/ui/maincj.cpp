#include "drawscreen/ui/maincj.h"

#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/startup.h"
#include "datastore/winnerstore.h"
#include "drawscreen/core/finishschedule.h"
#include "drawscreen/core/winnerslist.h"
#include "drawscreen/ui/checkinbadge.h"
#include "drawscreen/ui/photoframe.h"
#include "drawscreen/ui/picturelabel.h"
#include "drawscreen/ui/stagelayout.h"
#include "drawscreen/ui/textfit.h"
#include "drawscreen/ui/winnersound.h"
#include "imaging/artwork.h"
#include "imaging/palette.h"
#include "imaging/photocache.h"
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
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

Q_LOGGING_CATEGORY(lcScreen, "vanteo.screen", QtWarningMsg)

namespace {

QImage readPicture(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader r(path);
    r.setAutoTransform(true);
    return r.read();
}

QLabel* makeLabel(QWidget* parent, const QRect& bounds, bool autoSize) {
    auto* l = new QLabel(parent);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(bounds);
    l->setProperty("autoSize", autoSize);
    l->setAttribute(Qt::WA_TransparentForMouseEvents); // never in the way of the trophy
    return l;
}

} // namespace

TFormmaincj::TFormmaincj(DbSession& db, const QString& installDir, QWidget* parent)
    : QWidget(parent), dbhouse(db), m_installDir(installDir), m_engine(db) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Lorvenix"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    resize(kDesignedWidth, kDesignedHeight);

    hooks = MessageBoxes(this);

    buildControls();
    tcjjg.setSingleShot(false);
    Timer4.setSingleShot(true);
    Timer4.setInterval(1400);
    m_pauseTimer.setSingleShot(true);
    m_finishTimer.setSingleShot(true);
    m_cacheTimer.setSingleShot(true);
    m_cacheTimer.setInterval(2000);
    connect(&m_cacheTimer, &QTimer::timeout, this, &TFormmaincj::startCacheWork);
    m_idleTimer.setInterval(2000);
    connect(&m_idleTimer, &QTimer::timeout, this, &TFormmaincj::idleCheck);
    connect(&m_finishTimer, &QTimer::timeout, this, &TFormmaincj::finishTick);
    connect(&tgdjg, &QTimer::timeout, this, &TFormmaincj::tgdjgTimer);
    connect(&tcjjg, &QTimer::timeout, this, &TFormmaincj::tcjjgTimer);
    connect(&Timer4, &QTimer::timeout, this, &TFormmaincj::Timer4Timer);
    connect(&m_pauseTimer, &QTimer::timeout, this, &TFormmaincj::endPause);
    m_sound = new WinnerSound(this);
    m_music = new PlayerPanel(PlayerPanel::Host::DrawScreen, nullptr, this);
    m_music->hide();
    m_checkinBadge = new CheckinBadge(db, this);
}

TFormmaincj::~TFormmaincj() = default;

void TFormmaincj::buildControls() {
    Image1 = new PictureLabel(this, PictureLabel::Mode::Stretch);
    Image1->setGeometry(rect());
    Image1->setArtwork(QSize(1920, 1080), &Artwork::background);

    Image2 = new PictureLabel(this);
    Image2->setGeometry(912, 16, 81, 65);
    Image2->setArtwork(QSize(162, 130), &Artwork::trophy);
    Image2->setClickable(true);
    Image2->setToolTip(QStringLiteral("点击查询中奖名单"));
    connect(Image2, &PictureLabel::clicked, this, &TFormmaincj::Image2Click);

    lts = makeLabel(this, QRect(168, 646, 400, 48), true);
    QFont bold = lts->font();
    bold.setBold(true);
    lts->setFont(bold);

    lstart = new PictureLabel(this);
    lstart->setGeometry(848, 650, 100, 50);
    lstart->setArtwork(QSize(200, 100), &Artwork::startButton);
    lstart->setClickable(true);
    lstart->setToolTip(QStringLiteral("按空格键开始抽奖，再按一下停止！"));
    connect(lstart, &PictureLabel::clicked, this, &TFormmaincj::lstartClick);

    lxm = makeLabel(this, QRect(136, 79, 737, 31), false);
    lxm->setAlignment(Qt::AlignCenter);
    lxm->setFont(bold);
    lxm->setStyleSheet(QStringLiteral("color: yellow"));
    lxm->hide();

    Label4 = makeLabel(this, QRect(774, 8, 221, 14), true);
    Label4->setText(QStringLiteral("点击奖杯查询中奖名单(分辨率1024*768)"));
    QFont small = Label4->font();
    small.setPixelSize(12);
    Label4->setFont(small);
    Label4->setStyleSheet(QStringLiteral("color: white"));
    Label4->adjustSize();

    lbt = makeLabel(this, QRect(144, 9, 777, 54), false);
    lbt->setAlignment(Qt::AlignCenter);
    lbt->setFont(bold);
    lbt->setText(QStringLiteral("Tavro软件公司年终大会抽奖活动"));

    imagev1 = new PhotoFrame(this);
    imagev1->setGeometry(178, 154, 645, 440);
    imagev1->setWallpaper(Artwork::frameWallpaper(QSize(645, 440)));
    imagev1->hide();

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("退出"));
    connect(N1, &QAction::triggered, this, &TFormmaincj::N1Click);

    FormResizer1.record(this, {Image2, lts, lstart, lxm, Label4, lbt, imagev1});
}

void TFormmaincj::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormmaincj::FormShow() {
    EnsureWorkFolders(m_installDir);
    QString why;
    if (!OpenDrawDatabase(dbhouse, m_installDir, &why)) {
        hooks.error(why);
        return; // the window keeps its designed look
    }
    lxm->clear();
    try {
        // Paths first, so a fresh installation finds its pictures at once.
        RebaseStoredPaths(dbhouse, m_installDir);
        m_setup = LoadScreenSetup(dbhouse);
        applyLook();
        m_caption = m_engine.startupCaption(); // fitted once the layout is recorded
        lstart->show();
    } catch (const DbError& e) {
        hooks.error(e.message());
        return;
    }
    tcjjg.setInterval(m_setup.autoStopMs);
    tgdjg.setInterval(std::max(m_setup.rollIntervalMs, kMinRollIntervalMs));
    m_engine.setHighestPhotoNo(m_setup.highestPhotoNo);
    m_engine.setUntargetableFinish(m_setup.untargetableFinish);
    // The look as stored is what scales with the window from now on.
    FormResizer1.record(this, {Image2, lts, lstart, lxm, Label4, lbt, imagev1});
    m_captionFont = lts->font();
    fitStage();
    m_prefetch.setTarget(photoBox(), m_setup.look.stretch);
    m_prefetch.setCacheFolder(PhotoCache::folderOf(m_installDir));
    prepareNextDraw();
    m_cacheTimer.start();
    m_idleTimer.start();
    m_music->player()->setLoopPlaylist(true);
    m_music->player()->setPlaylist(m_setup.playlist);
    Timer4.start();
    if (m_setup.playBackgroundMusic)
        m_music->playButtonClick();
}

void TFormmaincj::applyLook() {
    imagev1->blank();
    const QImage back = readPicture(m_setup.backpath);
    if (!back.isNull()) {
        imagev1->setWallpaper(back);
        Image1->setImage(back);
    }
    const Look& l = m_setup.look;
    const QString colour = QStringLiteral("color: %1").arg(Palette::color(l.ztys).name());
    QFont f = lts->font();
    // The stored font when it has a real bold face, else a CJK font that
    // has one: the bold title and caption stay bold.
    f.setFamilies(StageLayout::stageFamilies(l.ztlx));
    f.setPointSize(std::max(1, l.ztdx));
    lts->setFont(f);
    lts->setStyleSheet(colour);
    lbt->setText(l.btmc);
    lbt->move(l.leftr, l.topr);
    lbt->setFont(f);
    lbt->setStyleSheet(colour);
    lbt->resize(lbt->width(), std::max(lbt->height(), lbt->sizeHint().height()));
    imagev1->setGeometry(l.zpleft, l.zptop, std::max(1, l.zpcd), std::max(1, l.zpkd));
    placeTrophy();
    const QImage wall = readPicture(l.zppath);
    if (!wall.isNull())
        imagev1->setWallpaper(wall);
}

QSize TFormmaincj::photoBox() const {
    // Photos are prepared at the screen's own pixels: sharp when it is scaled.
    return (QSizeF(imagev1->size()) * devicePixelRatioF()).toSize();
}

void TFormmaincj::setCaption(const QString& caption) {
    m_caption = caption;
    fitCaption();
}

void TFormmaincj::fitCaption() {
    // The prize's name gives way before its "(k/n)", which always shows; the
    // caption ends before the start button.
    const int margin = std::max(4, width() / 100);
    const int end = lstart->x() > lts->x() ? lstart->x() : width();
    const QString counter = TextFit::counterOf(m_caption);
    const TextFit::Fitted fitted = TextFit::fit(m_captionFont, m_caption.chopped(counter.size()),
                                                end - margin - lts->x(), 0.6, counter);
    lts->setFont(fitted.font);
    lts->setText(fitted.text);
    lts->adjustSize();
}

void TFormmaincj::fitStage() {
    const int margin = std::max(4, width() / 100);
    // The hint hugs the right edge; the trophy stays in reach, above all else.
    Label4->adjustSize();
    Label4->move(std::max(0, width() - Label4->width() - margin), Label4->y());
    Image2->move(std::clamp(Image2->x(), 0, std::max(0, width() - Image2->width() - margin)),
                 Image2->y());
    // The title keeps to its box and ends before the trophy: smaller, then cut.
    const int titleEnd = std::min(lbt->x() + lbt->width(), Image2->x() - margin);
    const int titleWidth = std::max(1, titleEnd - lbt->x());
    const TextFit::Fitted title = TextFit::fit(
        lbt->font(), m_setup.look.btmc.isEmpty() ? lbt->text() : m_setup.look.btmc, titleWidth);
    lbt->setFont(title.font);
    lbt->setText(title.text);
    lbt->resize(titleWidth, std::max(lbt->height(), QFontMetrics(title.font).height()));
    fitCaption();
    Image2->raise();
    Label4->raise();
}

void TFormmaincj::placeTrophy() {
    // The trophy keeps its distance to the frame's left edge, but never leaves
    // the window: it is the only way to the winners list.
    const int wanted = m_setup.look.zpleft + 882;
    Image2->move(std::clamp(wanted, 0, std::max(0, width() - Image2->width() - 2)), Image2->y());
}

void TFormmaincj::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Image1->setGeometry(rect());
    FormResizer1.rescale(size());
    m_captionFont = lts->font(); // as recorded, before fitting
    fitStage();
    if (m_shown) {
        m_prefetch.setTarget(photoBox(), m_setup.look.stretch);
        requestUpcoming();
        m_cacheTimer.start(); // the cache follows the frame's new size
    }
}

void TFormmaincj::Timer4Timer() {
    Timer4.stop();
    if (QScreen* s = screen())
        setGeometry(s->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void TFormmaincj::lstartClick() {
    if (!lstart->isEnabled() || m_pausing)
        return;
    lstart->setEnabled(false);
    const auto enableAgain = qScopeGuard([this] {
        if (!m_pausing)
            lstart->setEnabled(true);
    });
    DrawEngine::PressResult r;
    try {
        r = m_engine.press();
    } catch (const DbError& e) {
        hooks.error(e.message());
        return;
    }
    if (!r.caption.isEmpty()) {
        setCaption(r.caption);
    }
    switch (r.outcome) {
    case DrawEngine::Outcome::CapacityFailed:
        lxm->clear();
        hooks.info(r.message);
        break;
    case DrawEngine::Outcome::AllDrawn:
        imagev1->hide();
        lxm->clear();
        stopRolling();
        break;
    case DrawEngine::Outcome::NoEligible:
        stopRolling();
        hooks.info(r.message);
        break;
    case DrawEngine::Outcome::Started:
        m_stopWhenShown = false;
        imagev1->setNameStyle(m_setup.showRollingName ? PhotoFrame::NameStyle::Rolling
                                                      : PhotoFrame::NameStyle::None);
        setCacheWorkPaused(true);
        tgdjg.start();
        if (m_setup.autoStopMs > 0)
            tcjjg.start(m_setup.autoStopMs);
        lstart->hide();
        m_checkinBadge->setIdle(false);
        imagev1->show();
        requestUpcoming();
        break;
    case DrawEngine::Outcome::NothingShown:
        // Nothing was on the screen to win yet: stop at the first photo shown.
        m_stopWhenShown = true;
        break;
    case DrawEngine::Outcome::Recorded:
        stopRolling();
        if (r.finishMs > 0) {
            beginFinish(r);
            break;
        }
        showWinner(r.winner);
        startPause();
        requestUpcoming(); // the next draw's first photos, during the pause
        emit winnerRecorded();
        break;
    case DrawEngine::Outcome::RecordFailed:
        stopRolling();
        imagev1->blank();
        lxm->clear();
        hooks.error(r.message);
        break;
    }
}

void TFormmaincj::showWinner(const RollPhoto& winner) {
    lxm->setText(winner.xm);
    // The winner's name as the roster has it, large for the hall.
    imagev1->setPhoto(imagev1->photo(), winner.xm);
    imagev1->setNameStyle(m_setup.showWinnerName ? PhotoFrame::NameStyle::Winner
                                                 : PhotoFrame::NameStyle::None);
}

void TFormmaincj::beginFinish(const DrawEngine::PressResult& r) {
    // The winner is stored; the roll slows down through further photos and
    // comes to rest on it. Input waits as in the pause after a stop.
    holdInput();
    lstart->hide();
    m_finishWinner = r.winner;
    m_prefetch.request(r.winner.tpid, r.winner.pzpath);
    m_finishDelays = FinishSchedule::delays(r.finishMs, tgdjg.interval());
    m_finishTimer.start(m_finishDelays.takeFirst());
}

void TFormmaincj::finishTick() {
    if (!m_engine.isFinishing())
        return;
    m_prefetch.request(m_finishWinner.tpid, m_finishWinner.pzpath); // keep it at hand
    if (!m_finishDelays.isEmpty()) {
        showNextRollingPhoto();
        m_finishTimer.start(m_finishDelays.takeFirst());
        return;
    }
    QImage photo;
    if (!m_prefetch.take(m_finishWinner.tpid, &photo)) {
        // Not read yet (a slow share): rest a moment longer, never on another.
        m_finishTimer.start(std::max(20, tgdjg.interval()));
        return;
    }
    photo.setDevicePixelRatio(devicePixelRatioF());
    imagev1->setPhoto(photo, m_finishWinner.xm);
    m_engine.finishShown();
    lstart->show();
    showWinner(m_finishWinner);
    m_pauseTimer.start(std::max(0, m_setup.rollIntervalMs) + 1200);
    requestUpcoming(); // the next draw's first photos, during the pause
    emit winnerRecorded();
}

void TFormmaincj::stopRolling() {
    tgdjg.stop();
    tcjjg.stop();
    m_stopWhenShown = false;
    lstart->show();
    m_checkinBadge->setIdle(true);
    setCacheWorkPaused(false);
}

void TFormmaincj::startCacheWork() {
    // Everyone who can still win, prepared at the frame's size while nothing
    // rolls; the settings program prepares new photos at the same size.
    if (!IsDatabaseOpen(dbhouse) || photoBox().isEmpty())
        return;
    QStringList sources;
    try {
        for (const RollPhoto& p : RosterStore(dbhouse).eligible(m_setup.highestPhotoNo))
            sources << p.pzpath;
    } catch (const DbError& e) {
        qCWarning(lcScreen) << "listing photos for the cache:" << e.message();
        return;
    }
    const PhotoCache cache(PhotoCache::folderOf(m_installDir));
    cache.rememberBox(photoBox(), m_setup.look.stretch);
    m_cacheBuilder.build(cache.folder(), sources, photoBox(), m_setup.look.stretch);
    setCacheWorkPaused(m_engine.isRolling());
}

void TFormmaincj::setCacheWorkPaused(bool paused) {
    m_cacheBuilder.setPaused(paused);
}

void TFormmaincj::prepareNextDraw() {
    try {
        m_engine.prepare();
        requestUpcoming();
    } catch (const DbError& e) {
        // The next press reads again and reports what is wrong.
        qCWarning(lcScreen) << "preparing the next draw:" << e.message();
    }
}

void TFormmaincj::idleCheck() {
    // A participant checked in or a change made in the settings program is
    // read now (one cheap look when nothing changed), not at the next press.
    if (m_engine.isRolling() || m_engine.isFinishing() || m_pausing || !IsDatabaseOpen(dbhouse))
        return;
    prepareNextDraw();
}

void TFormmaincj::requestUpcoming() {
    if (m_engine.state() == DrawEngine::State::AllDrawn)
        return;
    for (const RollPhoto& p : m_engine.upcoming(8))
        m_prefetch.request(p.tpid, p.pzpath);
}

void TFormmaincj::tgdjgTimer() {
    if (!m_engine.isRolling())
        return;
    showNextRollingPhoto();
    if (m_stopWhenShown && m_engine.shownThisDraw())
        lstartClick();
}

bool TFormmaincj::showNextRollingPhoto() {
    // The first upcoming photo that is ready is shown; one still being read
    // keeps its place for a later step. The tick never waits.
    bool shownNew = false;
    const QVector<RollPhoto> upcoming = m_engine.upcoming(kTickLookahead);
    const qint64 shown = m_engine.currentPhotoNo();
    const bool onlyOne = std::all_of(upcoming.begin(), upcoming.end(),
                                     [shown](const RollPhoto& p) { return p.tpid == shown; });
    for (const RollPhoto& p : upcoming) {
        QImage photo;
        if ((p.tpid == shown && !onlyOne) || !m_prefetch.take(p.tpid, &photo))
            continue;
        // A missing, broken or stuck file rolls as a card with the name.
        lxm->setText(p.xm);
        photo.setDevicePixelRatio(devicePixelRatioF());
        imagev1->setPhoto(photo, p.xm);
        m_engine.markShown(p.tpid);
        shownNew = true;
        break;
    }
    requestUpcoming();
    return shownNew;
}

void TFormmaincj::tcjjgTimer() {
    tcjjg.stop();
    lstartClick();
}

void TFormmaincj::holdInput() {
    m_pausing = true;
    lstart->setEnabled(false);
    m_pendingKey = 0;
}

void TFormmaincj::startPause() {
    // The winner stays frozen on the screen: input waits, painting goes on.
    holdInput();
    m_pauseTimer.start(std::max(0, m_setup.rollIntervalMs) + 1200);
}

void TFormmaincj::endPause() {
    if (!m_pausing || m_engine.isFinishing())
        return;
    m_pauseTimer.stop();
    m_pausing = false;
    lstart->setEnabled(true);
    if (m_setup.playWinnerSound)
        m_sound->play(m_setup.winnerSoundPath);
    const int key = m_pendingKey;
    m_pendingKey = 0;
    if (key == Qt::Key_Space)
        lstartClick();
    else if (key == Qt::Key_Escape)
        close();
}

int TFormmaincj::drawKey(int key) {
    // Presenter remotes send PageDown or Right for their forward button.
    return key == Qt::Key_PageDown || key == Qt::Key_Right ? Qt::Key_Space : key;
}

void TFormmaincj::keyPressEvent(QKeyEvent* event) {
    const int key = drawKey(event->key());
    if (key != Qt::Key_Space && key != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->isAutoRepeat())
        return;
    if (m_pausing)
        m_pendingKey = key; // handled once the pause is over
    else if (key == Qt::Key_Space)
        lstartClick();
    else
        close();
}

void TFormmaincj::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

void TFormmaincj::N1Click() {
    close();
}

void TFormmaincj::Image2Click() {
    if (openWinnersList) {
        openWinnersList();
        refreshCaption();
    }
}

void TFormmaincj::refreshCaption() {
    try {
        QString caption = m_engine.startupCaption();
        if (caption.isEmpty() && !WinnersList(dbhouse).hasUnfinishedPrize()) {
            // Everything is drawn: the screen goes back to rest.
            imagev1->hide();
            lxm->clear();
            stopRolling();
            caption = DrawEngine::kAllDrawnCaption;
        }
        setCaption(caption);
    } catch (const DbError& e) {
        hooks.error(e.message());
    }
}

void TFormmaincj::closeWithoutQuestion() {
    m_closeAsked = true;
    close();
}

void TFormmaincj::closeEvent(QCloseEvent* event) {
    if (!m_closeAsked && IsDatabaseOpen(dbhouse)) {
        // The roll holds still while the question is open; 取消 goes back to it.
        const bool rollWasRunning = tgdjg.isActive();
        const bool stopWasRunning = tcjjg.isActive();
        const int stopLeftMs = tcjjg.remainingTime();
        tgdjg.stop();
        tcjjg.stop();
        switch (hooks.choose(kCloseQuestion)) {
        case MessageHooks::Choice::Cancel:
            if (rollWasRunning)
                tgdjg.start();
            if (stopWasRunning)
                tcjjg.start(std::max(0, stopLeftMs));
            event->ignore();
            return;
        case MessageHooks::Choice::Yes:
            try {
                WinnerStore(dbhouse).resetResults();
            } catch (const DbError& e) {
                hooks.error(e.message());
            }
            break;
        case MessageHooks::Choice::No:
            break;
        }
        m_closeAsked = true;
    }
    QWidget::closeEvent(event);
}
