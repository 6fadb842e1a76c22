/*
 * Builds the panel's widgets at fixed positions and keeps the list widget and the MusicPlayer in
 * step. A row the user selects becomes the player's current index, while the player's playlist and
 * index changes refill or reselect rows with the list's signals blocked, so those updates are not
 * sent back to the player. The play button starts from the first item, the stop button stops, and
 * each elapsed report updates the hidden time field and gauge.
 */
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

// Both time fields start at zero, are read-only and stay hidden.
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
      m_reset(timeField(QStringLiteral("resetField"), this)),
      m_elapsed(timeField(QStringLiteral("elapsedField"), this)), m_gauge(new QProgressBar(this)) {
    m_list->setObjectName(QStringLiteral("playlistWidget"));
    m_list->setGeometry(7, 20, 346, 181);
    m_play->setObjectName(QStringLiteral("playButton"));
    m_play->setText(host == Host::MusicPage ? tr("试听") : tr("播放"));
    m_play->setGeometry(360, 26, 53, 25);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setGeometry(363, 67, 55, 24);
    m_gauge->setObjectName(QStringLiteral("gauge"));
    // With the range up to the largest int, any seconds count the player sends fits the gauge.
    m_gauge->setRange(0, std::numeric_limits<int>::max());
    m_gauge->setValue(0);
    m_gauge->hide();
    resize(465, 211);

    connect(m_play, &QPushButton::clicked, this, &PlayerPanel::onPlayClicked);
    connect(m_stop, &QPushButton::clicked, this, &PlayerPanel::onStopClicked);
    // The row goes to the player as its index; no selection gives -1.
    connect(m_list, &QListWidget::currentRowChanged, m_player, &MusicPlayer::setCurrentIndex);
    connect(m_player, &MusicPlayer::playlistChanged, this, &PlayerPanel::fillList);
    connect(m_player, &MusicPlayer::currentIndexChanged, this, &PlayerPanel::showCurrent);
    connect(m_player, &MusicPlayer::elapsedChanged, this, &PlayerPanel::showElapsed);
}

void PlayerPanel::onPlayClicked() {
    m_player->playFromStart();
}

void PlayerPanel::onStopClicked() {
    m_player->stop();
}

void PlayerPanel::fillList() {
    // Without the blocker, clear and setCurrentRow would emit currentRowChanged and send -1 and
    // then the row back to setCurrentIndex.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const QString& path : m_player->playlist()) {
        auto* item = new QListWidgetItem(path, m_list);
        // Every path gets a checkbox, checked from the start.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // An index of -1 leaves no row selected.
    m_list->setCurrentRow(m_player->currentIndex());
}

void PlayerPanel::showCurrent(int index) {
    // Blocked so that showing the player's own index does not set it again.
    const QSignalBlocker blocker(m_list);
    m_list->setCurrentRow(index);
}

void PlayerPanel::showElapsed(int seconds, const QString& text) {
    m_elapsed->setText(text);
    m_gauge->setValue(seconds);
}
