#include "drawsetup/ui/musicpage.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "datastore/paths.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/look/dialogfilters.h"
#include "drawsetup/look/musiclibrary.h"
#include "drawsetup/look/trackmodel.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/rostergrid.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "player/musicplayer.h"
#include "player/ui/playerpanel.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

using namespace WidgetKit;

MusicPage::MusicPage(SetupContext& context, PlayerPanel* player, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_player(player), m_rows(new TrackModel(this)) {
    SpeedButton11 = button(this, "SpeedButton11", QStringLiteral("导入背景音乐"));
    SpeedButton11->setGeometry(24, 8, 97, 25);
    SpeedButton13 = button(this, "SpeedButton13", QStringLiteral("删除一条记录"));
    SpeedButton13->setGeometry(128, 8, 97, 25);
    DBGrid3 = new RosterGrid(m_rows,
                             {{QStringLiteral("pxid"), QStringLiteral("序号"), 30},
                              {QStringLiteral("wjm"), QStringLiteral("文件名"), 130},
                              {QStringLiteral("yypath"), QStringLiteral("文件位置"), 209}},
                             this);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setGeometry(8, 48, 417, 209);

    auto* GroupBox4 = new QGroupBox(QStringLiteral("钩选要播放的音乐列表"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(440, 45, 465, 211);
    m_player->setParent(GroupBox4);
    m_player->setGeometry(0, 0, 465, 211);
    auto* Label19 = new QLabel(QStringLiteral("音量：　"), GroupBox4);
    Label19->move(354, 158);
    TrackBar2 = new QSlider(Qt::Horizontal, GroupBox4);
    TrackBar2->setObjectName(QStringLiteral("TrackBar2"));
    TrackBar2->setGeometry(360, 173, 94, 22);
    TrackBar2->setRange(0, 169);
    TrackBar2->setValue(85);

    label(this, QStringLiteral("中奖音乐"))->move(16, 336);
    Edit8 = edit(this, "Edit8");
    Edit8->setReadOnly(true);
    Edit8->setGeometry(70, 333, 491, 18);
    SpeedButton12 = button(this, "SpeedButton12", QStringLiteral("选择中奖音乐"));
    SpeedButton12->setGeometry(568, 331, 105, 22);
    BitBtn13 = button(this, "BitBtn13", QStringLiteral("试听"));
    BitBtn13->setGeometry(480, 362, 61, 25);
    BitBtn14 = button(this, "BitBtn14", QStringLiteral("结束"));
    BitBtn14->setGeometry(555, 363, 62, 24);

    connect(SpeedButton11, &QPushButton::clicked, this, &MusicPage::ImportBackgroundMusic);
    connect(SpeedButton13, &QPushButton::clicked, this, &MusicPage::SpeedButton13Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &MusicPage::SpeedButton12Click);
    connect(BitBtn13, &QPushButton::clicked, this, &MusicPage::BitBtn13Click);
    connect(BitBtn14, &QPushButton::clicked, this, &MusicPage::BitBtn14Click);
    connect(TrackBar2, &QSlider::valueChanged, this, &MusicPage::TrackBar2Change);
}

void MusicPage::enterPage() {
    try {
        reloadRows();
        Edit8->setText(MusicLibrary(m_ctx.db, m_ctx.installDir).winnerSoundPath());
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return;
    }
    try {
        ReloadPlaylist();
    } catch (const DbError& e) {
        qCInfo(lcSetup) << "playlist not reloaded:" << e.message();
    }
    if (!m_player->player()->playlist().isEmpty())
        m_player->player()->setCurrentIndex(0);
}

void MusicPage::leavePage() {
    m_player->stopButtonClick(); // BitBtn5
    BitBtn14Click();
}

void MusicPage::ImportBackgroundMusic() {
    const QStringList chosen = FileChooser::choose(
        m_ctx.hooks, this,
        {DialogFilters::kMusicTitle, Paths::workFolder(m_ctx.installDir, QStringLiteral("bgmusic")),
         DialogFilters::kMusic, true});
    if (!chosen.isEmpty()) {
        try {
            const MusicImportReport r =
                MusicLibrary(m_ctx.db, m_ctx.installDir).importFiles(chosen);
            if (!r.problems.isEmpty())
                m_ctx.hooks.error(r.message());
        } catch (const DbError& e) {
            m_ctx.hooks.error(e.message());
        }
    }
    try {
        ReloadPlaylist();
        reloadRows();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void MusicPage::SpeedButton13Click() {
    if (m_rows->rowCount() == 0)
        return;
    const int row = std::max(0, DBGrid3->currentIndex().row());
    const QString wjm = m_rows->value(row, QStringLiteral("wjm")).toString();
    const QString yypath = m_rows->value(row, QStringLiteral("yypath")).toString();
    MusicLibrary library(m_ctx.db, m_ctx.installDir);
    if (!m_ctx.hooks.confirm(library.deleteQuestion(wjm, yypath)))
        return;
    try {
        const QString problem = library.deleteTrack(yypath, wjm);
        if (!problem.isEmpty())
            m_ctx.hooks.error(problem);
        reloadRows();
        ReloadPlaylist();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void MusicPage::SpeedButton12Click() {
    const QStringList chosen = FileChooser::choose(
        m_ctx.hooks, this,
        {DialogFilters::kMusicTitle, Paths::workFolder(m_ctx.installDir, QStringLiteral("zjmusic")),
         DialogFilters::kMusic, false});
    if (chosen.isEmpty())
        return;
    try {
        const MusicLibrary::WinnerChoice c =
            MusicLibrary(m_ctx.db, m_ctx.installDir).chooseWinnerSound(chosen.first());
        if (!c.ok()) {
            m_ctx.hooks.error(c.error);
            return;
        }
        Edit8->setText(c.path);
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void MusicPage::BitBtn13Click() {
    const QString path = Edit8->text();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_player->player()->playFile(path);
}

void MusicPage::BitBtn14Click() {
    m_player->player()->StopPlayer();
}

void MusicPage::TrackBar2Change(int position) {
    MusicLibrary::applyVolume(position);
}

void MusicPage::reloadRows() {
    m_rows->setRows(MusicLibrary(m_ctx.db, m_ctx.installDir).playlist());
}

void MusicPage::ReloadPlaylist() {
    m_player->player()->setPlaylist(MediaStore(m_ctx.db).playlistPaths());
}
