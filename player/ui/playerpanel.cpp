#include "player/ui/playerpanel.h"

#include "player/musicplayer.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

namespace {
const QString kZeroTime = QStringLiteral("00:00:00");

QLineEdit* timeField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(kZeroTime, parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->hide();
    return field;
}
} // namespace

PlayerPanel::PlayerPanel(Host host, MediaBackend* backend, QWidget* parent)
    : QWidget(parent), m_player(new MusicPlayer(backend, this)), m_list(new QListWidget(this)),
      m_play(new QPushButton(this)), m_stop(new QPushButton(tr("结束"), this)),
      m_reset(timeField(host == Host::MusicPage ? QStringLiteral("Edit9") : QStringLiteral("Edit1"),
                        this)),
      m_elapsed(timeField(
          host == Host::MusicPage ? QStringLiteral("Edit10") : QStringLiteral("Edit2"), this)),
      m_gauge(new QProgressBar(this)) {
    m_list->setObjectName(QStringLiteral("CheckListBox1"));
    m_list->setGeometry(7, 20, 346, 181);
    if (host == Host::MusicPage) {
        m_play->setObjectName(QStringLiteral("BitBtn3"));
        m_play->setText(tr("试听"));
        m_play->setGeometry(360, 26, 53, 25);
        m_stop->setObjectName(QStringLiteral("BitBtn5"));
        m_stop->setGeometry(363, 67, 55, 24);
    } else {
        m_play->setObjectName(QStringLiteral("BitBtn2"));
        m_play->setText(tr("播放"));
        m_play->setGeometry(360, 26, 53, 25);
        m_stop->setGeometry(363, 67, 55, 24);
    }
    m_gauge->setObjectName(QStringLiteral("jindu"));
    m_gauge->setRange(0, std::numeric_limits<int>::max());
    m_gauge->setValue(0);
    m_gauge->hide();
    resize(465, 211);

    connect(m_play, &QPushButton::clicked, this, &PlayerPanel::playButtonClick);
    connect(m_stop, &QPushButton::clicked, this, &PlayerPanel::stopButtonClick);
    connect(m_list, &QListWidget::currentRowChanged, m_player, &MusicPlayer::setCurrentIndex);
    connect(m_player, &MusicPlayer::playlistChanged, this, &PlayerPanel::fillList);
    connect(m_player, &MusicPlayer::currentIndexChanged, this, &PlayerPanel::showCurrent);
    connect(m_player, &MusicPlayer::elapsedChanged, this, &PlayerPanel::showElapsed);
}

void PlayerPanel::playButtonClick() {
    m_player->PlayFromStart();
}

void PlayerPanel::stopButtonClick() {
    m_player->StopPlayer();
}

void PlayerPanel::fillList() {
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const QString& path : m_player->playlist()) {
        auto* item = new QListWidgetItem(path, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    m_list->setCurrentRow(m_player->currentIndex());
}

void PlayerPanel::showCurrent(int index) {
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(index);
}

void PlayerPanel::showElapsed(int seconds, const QString& text) {
    m_elapsed->setText(text);
    m_gauge->setValue(seconds);
}
