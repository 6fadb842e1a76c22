/*
 * Builds the settings window: one SetupContext shared by six pages in a tab widget. The roster
 * model, the RosterView and the photo cache are owned here and lent to the context as raw
 * pointers. Database work waits for the first show: onFirstShow creates the work folders, opens
 * the database and, if that works, loads the start-up settings. The first window activation after
 * that refreshes the capture devices. Switching tabs refreshes the newly shown page, and an
 * import's start and finish signals switch row changes off and on for both the roster and capture
 * pages.
 */
#include "drawsetup/ui/setupwindow.h"

#include "datastore/dberror.h"
#include "datastore/lookstore.h"
#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "datastore/startup.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/rostersearch.h"
#include "drawsetup/ui/backgroundpage.h"
#include "drawsetup/ui/capturepage.h"
#include "drawsetup/ui/fontpage.h"
#include "drawsetup/ui/helppage.h"
#include "drawsetup/ui/importpage.h"
#include "drawsetup/ui/resetpage.h"
#include "drawsetup/ui/rosterpage.h"
#include "drawsetup/ui/systempage.h"
#include "installpaths/paths.h"
#include "player/musicplayer.h"
#include "player/ui/playerpanel.h"
#include "widgets/messageboxes.h"

#include "imaging/photocacherefresh.h"
#include <QDate>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>

#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

SetupWindow::SetupWindow(DbSession& db, SetupState& state, const QString& installDir,
                         MediaBackend* musicBackend, QWidget* parent)
    : QWidget(parent), m_ctx{db, state, installDir, Paths::programDir(), {}, nullptr} {
    m_ctx.hooks = MessageBoxes(this);
    m_roster = new RosterModel(this);
    m_rosterView = std::make_unique<RosterView>(db, m_roster);
    m_ctx.roster = m_rosterView.get();
    m_displayCache = std::make_unique<PhotoCacheRefresh>(installDir);
    m_ctx.displayCache = m_displayCache.get();
    m_player = new PlayerPanel(PlayerPanel::Host::MusicPage, musicBackend);

    setWindowTitle(QStringLiteral("Tavro抽奖软件参数设置"));
    resize(kDesignedWidth, kDesignedHeight);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    m_pages->setFont(f);
    m_capturePage = new CapturePage(m_ctx, m_pages);
    m_importPage = new ImportPage(m_ctx, m_pages);
    m_rosterPage = new RosterPage(m_ctx, m_pages);
    m_systemPage = new SystemPage(m_ctx, m_player, m_pages);
    m_resetPage = new ResetPage(m_ctx, m_pages);
    m_helpPage = new HelpPage(m_ctx, m_pages);
    m_pages->addTab(m_capturePage, QStringLiteral("拍照"));
    m_pages->addTab(m_importPage, QStringLiteral("导入现有照片"));
    m_pages->addTab(m_rosterPage, QStringLiteral("照片查询编辑"));
    m_pages->addTab(m_systemPage, QStringLiteral("系统参数设置"));
    m_pages->addTab(m_resetPage, QStringLiteral("重新抽奖设置"));
    m_pages->addTab(m_helpPage, QStringLiteral("帮助"));
    m_pages->setCurrentWidget(m_capturePage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // currentChanged is connected after the tabs are added and the capture page is selected, so
    // onPageChanged does not run before the database has been opened.
    connect(m_pages, &QTabWidget::currentChanged, this, &SetupWindow::onPageChanged);
    // While an import adds people, nothing else adds or removes any.
    const auto allowRowChanges = [this](bool allowed) {
        m_rosterPage->setRowChangesEnabled(allowed);
        m_capturePage->setRowChangesEnabled(allowed);
    };
    connect(m_importPage, &ImportPage::importStarted, this,
            [allowRowChanges] { allowRowChanges(false); });
    connect(m_importPage, &ImportPage::importFinished, this,
            [allowRowChanges] { allowRowChanges(true); });

    centreOnScreen();
}

SetupWindow::~SetupWindow() = default;

// A rectangle the size of the window is centred on the primary screen's available area. If there
// is no primary screen, the window stays where it is.
void SetupWindow::centreOnScreen() {
    // Dates and times are written with ProgramFormats everywhere in this
    // program; nothing of the user's own settings is changed. The look is
    // Qt's own style, chosen for the whole program at start.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

// m_shown makes onFirstShow run once, on the first show only.
void SetupWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

// Activation is handled after the base class and only once the window has been shown, so devices
// are refreshed after the database step. The base class's result is returned unchanged.
bool SetupWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && m_shown && !m_activated) {
        m_activated = true;
        onFirstActivation();
    }
    return handled;
}

// When the database cannot be opened, loadStartupSettings is skipped entirely. A write problem is
// only reported, and loading goes on.
void SetupWindow::onFirstShow() {
    EnsureWorkFolders(m_ctx.installDir);
    m_importPage->thumbnails()->setIconSize(QSize(110, 110));
    QString why;
    if (!OpenDrawDatabase(m_ctx.db, m_ctx.installDir, &why)) {
        m_ctx.hooks.error(why);
        return; // one message naming the file; the pages keep their default values
    }
    const QString cannotWrite = DatabaseWriteProblem(m_ctx.db);
    if (!cannotWrite.isEmpty())
        m_ctx.hooks.error(cannotWrite); // said now, not at the first save
    m_ctx.attempt([&] { loadStartupSettings(); });
}

// The rebase flag is read before RebaseStoredPaths runs, so the decision to reload the playlist
// depends on the state before the rebase. A store failure in any other step stops loading at that
// point, with one error box from the attempt in onFirstShow. Only the reload after the rebase is
// handled here, and its failure is just logged, leaving the playlist loaded earlier.
void SetupWindow::loadStartupSettings() {
    m_ctx.roster->showAll();
    m_rosterPage->presetSearch(QDate::currentDate());
    m_systemPage->fontPage()->setFontNames(QFontDatabase::families());
    reloadPlaylist();
    m_player->player()->setLoopPlaylist(true);
    m_systemPage->backgroundPage()->showBackground(MediaStore(m_ctx.db).background());
    const bool rebase = OptionsStore(m_ctx.db).rebaseDue();
    RebaseStoredPaths(m_ctx.db, m_ctx.installDir);
    if (rebase) {
        ShowingDbErrors([&] { reloadPlaylist(); },
                        [&](const QString& message) {
                            qCInfo(lcSetup) << "playlist not reloaded after the rebase:" << message;
                        });
    }
    // The first track is selected only when the playlist has entries.
    if (!m_player->player()->playlist().isEmpty())
        m_player->player()->setCurrentIndex(0);
    m_systemPage->fontPage()->showStartupAppearance(LookStore(m_ctx.db).load());
}

void SetupWindow::reloadPlaylist() {
    m_player->player()->setPlaylist(MediaStore(m_ctx.db).playlistPaths());
}

void SetupWindow::onFirstActivation() {
    m_capturePage->refreshDevices();
}

// Only the roster, import and system pages are refreshed on entry; the other tabs do nothing here.
// A store failure during the refresh is shown through attempt.
void SetupWindow::onPageChanged() {
    QWidget* active = m_pages->currentWidget();
    m_ctx.attempt([&] {
        if (active == m_rosterPage) {
            m_ctx.roster->showAll(); // the import page's count follows
        } else if (active == m_importPage) {
            m_importPage->refreshThumbnails();
        } else if (active == m_systemPage) {
            m_systemPage->refreshBackground();
        }
    });
}
