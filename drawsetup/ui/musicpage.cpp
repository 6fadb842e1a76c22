#include "drawsetup/ui/musicpage.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/look/dialogfilters.h"
#include "drawsetup/look/musiclibrary.h"
#include "drawsetup/look/trackmodel.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/rostergrid.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "installpaths/paths.h"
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
    m_importButton = button(this, "importButton", QStringLiteral("导入背景音乐"));
    m_importButton->setGeometry(24, 8, 97, 25);
    m_deleteButton = button(this, "deleteButton", QStringLiteral("删除一条记录"));
    m_deleteButton->setGeometry(128, 8, 97, 25);
    m_trackGrid = new RosterGrid(m_rows,
                                 {{QStringLiteral("pxid"), QStringLiteral("序号"), 30},
                                  {QStringLiteral("wjm"), QStringLiteral("文件名"), 130},
                                  {QStringLiteral("yypath"), QStringLiteral("文件位置"), 209}},
                                 this);
    m_trackGrid->setObjectName(QStringLiteral("trackGrid"));
    m_trackGrid->setGeometry(8, 48, 417, 209);

    auto* playerBox = new QGroupBox(QStringLiteral("钩选要播放的音乐列表"), this);
    playerBox->setObjectName(QStringLiteral("playerBox"));
    playerBox->setGeometry(440, 45, 465, 211);
    m_player->setParent(playerBox);
    m_player->setGeometry(0, 0, 465, 211);
    auto* volumeLabel = new QLabel(QStringLiteral("音量：　"), playerBox);
    volumeLabel->move(354, 158);
    m_volumeSlider = new QSlider(Qt::Horizontal, playerBox);
    m_volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    m_volumeSlider->setGeometry(360, 173, 94, 22);
    m_volumeSlider->setRange(0, 169);
    m_volumeSlider->setValue(85);

    label(this, QStringLiteral("中奖音乐"))->move(16, 336);
    m_winnerSoundEdit = edit(this, "winnerSoundEdit");
    m_winnerSoundEdit->setReadOnly(true);
    m_winnerSoundEdit->setGeometry(70, 333, 491, 18);
    m_chooseWinnerSoundButton =
        button(this, "chooseWinnerSoundButton", QStringLiteral("选择中奖音乐"));
    m_chooseWinnerSoundButton->setGeometry(568, 331, 105, 22);
    m_playWinnerSoundButton = button(this, "playWinnerSoundButton", QStringLiteral("试听"));
    m_playWinnerSoundButton->setGeometry(480, 362, 61, 25);
    m_stopWinnerSoundButton = button(this, "stopWinnerSoundButton", QStringLiteral("结束"));
    m_stopWinnerSoundButton->setGeometry(555, 363, 62, 24);

    connect(m_importButton, &QPushButton::clicked, this, &MusicPage::onImportClicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &MusicPage::onDeleteClicked);
    connect(m_chooseWinnerSoundButton, &QPushButton::clicked, this,
            &MusicPage::onChooseWinnerSoundClicked);
    connect(m_playWinnerSoundButton, &QPushButton::clicked, this,
            &MusicPage::onPlayWinnerSoundClicked);
    connect(m_stopWinnerSoundButton, &QPushButton::clicked, this,
            &MusicPage::onStopWinnerSoundClicked);
    connect(m_volumeSlider, &QSlider::valueChanged, this, &MusicPage::onVolumeChanged);
}

void MusicPage::enterPage() {
    if (!m_ctx.attempt([&] {
            reloadRows();
            m_winnerSoundEdit->setText(MusicLibrary(m_ctx.db, m_ctx.installDir).winnerSoundPath());
        }))
        return;
    ShowingDbErrors(
        [&] { reloadPlaylist(); },
        [&](const QString& message) { qCInfo(lcSetup) << "playlist not reloaded:" << message; });
    if (!m_player->player()->playlist().isEmpty())
        m_player->player()->setCurrentIndex(0);
}

void MusicPage::leavePage() {
    m_player->onStopClicked();
    onStopWinnerSoundClicked();
}

void MusicPage::onImportClicked() {
    const QStringList chosen = FileChooser::choose(
        m_ctx.hooks, this,
        {DialogFilters::kMusicTitle, Paths::workFolder(m_ctx.installDir, QStringLiteral("bgmusic")),
         DialogFilters::kMusic, true});
    if (!chosen.isEmpty())
        m_ctx.attempt([&] {
            const MusicImportReport r =
                MusicLibrary(m_ctx.db, m_ctx.installDir).importFiles(chosen);
            if (!r.problems.isEmpty())
                m_ctx.hooks.error(r.message());
        });
    m_ctx.attempt([&] {
        reloadPlaylist();
        reloadRows();
    });
}

void MusicPage::onDeleteClicked() {
    if (m_rows->rowCount() == 0)
        return;
    const int row = std::max(0, m_trackGrid->currentIndex().row());
    const QString wjm = m_rows->value(row, QStringLiteral("wjm")).toString();
    const QString yypath = m_rows->value(row, QStringLiteral("yypath")).toString();
    MusicLibrary library(m_ctx.db, m_ctx.installDir);
    if (!m_ctx.hooks.confirm(library.deleteQuestion(wjm, yypath)))
        return;
    m_ctx.attempt([&] {
        const QString problem = library.deleteTrack(yypath, wjm);
        if (!problem.isEmpty())
            m_ctx.hooks.error(problem);
        reloadRows();
        reloadPlaylist();
    });
}

void MusicPage::onChooseWinnerSoundClicked() {
    const QStringList chosen = FileChooser::choose(
        m_ctx.hooks, this,
        {DialogFilters::kMusicTitle, Paths::workFolder(m_ctx.installDir, QStringLiteral("zjmusic")),
         DialogFilters::kMusic, false});
    if (chosen.isEmpty())
        return;
    m_ctx.attempt([&] {
        const MusicLibrary::WinnerChoice c =
            MusicLibrary(m_ctx.db, m_ctx.installDir).chooseWinnerSound(chosen.first());
        if (!c.ok()) {
            m_ctx.hooks.error(c.error);
            return;
        }
        m_winnerSoundEdit->setText(c.path);
    });
}

void MusicPage::onPlayWinnerSoundClicked() {
    const QString path = m_winnerSoundEdit->text();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    m_player->player()->playFile(path);
}

void MusicPage::onStopWinnerSoundClicked() {
    m_player->player()->stop();
}

void MusicPage::onVolumeChanged(int position) {
    MusicLibrary::applyVolume(position);
}

void MusicPage::reloadRows() {
    m_rows->setRows(MusicLibrary(m_ctx.db, m_ctx.installDir).playlist());
}

void MusicPage::reloadPlaylist() {
    m_player->player()->setPlaylist(MediaStore(m_ctx.db).playlistPaths());
}
