#include "drawsetup/ui/umain.h"

#include "datastore/dberror.h"
#include "datastore/lookstore.h"
#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "datastore/paths.h"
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

TFormmain::TFormmain(DbSession& db, SetupState& state, const QString& installDir,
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
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    PageControl1->setFont(f);
    TabSheet1 = new CapturePage(m_ctx, PageControl1);
    TabSheet3 = new ImportPage(m_ctx, PageControl1);
    TabSheet2 = new RosterPage(m_ctx, PageControl1);
    TabSheet4 = new SystemPage(m_ctx, m_player, PageControl1);
    TabSheet10 = new ResetPage(m_ctx, PageControl1);
    TabSheet11 = new HelpPage(m_ctx, PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("拍照"));
    PageControl1->addTab(TabSheet3, QStringLiteral("导入现有照片"));
    PageControl1->addTab(TabSheet2, QStringLiteral("照片查询编辑"));
    PageControl1->addTab(TabSheet4, QStringLiteral("系统参数设置"));
    PageControl1->addTab(TabSheet10, QStringLiteral("重新抽奖设置"));
    PageControl1->addTab(TabSheet11, QStringLiteral("帮助"));
    PageControl1->setCurrentWidget(TabSheet1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormmain::PageControl1Change);

    FormCreate();
}

TFormmain::~TFormmain() = default;

void TFormmain::FormCreate() {
    // Dates and times are written with ProgramFormats everywhere in this
    // program; nothing of the user's own settings is changed. The look is
    // Qt's own style, chosen for the whole program at start.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormmain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TFormmain::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && m_shown && !m_activated) {
        m_activated = true;
        FormActivate();
    }
    return handled;
}

void TFormmain::FormShow() {
    EnsureWorkFolders(m_ctx.installDir);
    TabSheet3->thumbnails()->setIconSize(QSize(110, 110));
    QString why;
    if (!OpenDrawDatabase(m_ctx.db, m_ctx.installDir, &why)) {
        m_ctx.hooks.error(why);
        return; // one message naming the file; the pages keep their designed values
    }
    try {
        loadStartupSettings();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void TFormmain::loadStartupSettings() {
    m_ctx.roster->showAll();
    TabSheet2->presetSearch(QDate::currentDate());
    TabSheet4->fontPage()->setFontNames(QFontDatabase::families());
    ReloadPlaylist();
    m_player->player()->setLoopPlaylist(true);
    TabSheet4->backgroundPage()->showBackground(MediaStore(m_ctx.db).background());
    const bool rebase = OptionsStore(m_ctx.db).rebaseDue();
    RebaseStoredPaths(m_ctx.db, m_ctx.installDir);
    if (rebase) {
        try {
            ReloadPlaylist();
        } catch (const DbError& e) {
            qCInfo(lcSetup) << "playlist not reloaded after the rebase:" << e.message();
        }
    }
    if (!m_player->player()->playlist().isEmpty())
        m_player->player()->setCurrentIndex(0);
    TabSheet4->fontPage()->showStartupAppearance(LookStore(m_ctx.db).load());
}

void TFormmain::ReloadPlaylist() {
    m_player->player()->setPlaylist(MediaStore(m_ctx.db).playlistPaths());
}

void TFormmain::FormActivate() {
    TabSheet1->refreshDevices();
}

void TFormmain::PageControl1Change() {
    QWidget* active = PageControl1->currentWidget();
    try {
        if (active == TabSheet2) {
            m_ctx.roster->showAll();
            TabSheet3->countLabel()->setText(QStringLiteral("总数：") +
                                             QString::number(m_ctx.roster->rowCount()));
        } else if (active == TabSheet3) {
            TabSheet3->refreshThumbnails();
        } else if (active == TabSheet4) {
            TabSheet4->refreshBackground();
        }
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}
