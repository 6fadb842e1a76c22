/*
 * Wraps QMediaPlayer as a MediaBackend: load builds a new player and audio output for each file
 * and relays its status, error and duration signals as the backend's own signals, and close takes
 * the player down. The output's volume starts at OutputVolume's level and follows its changed
 * signal. With no file open, play and pause do nothing and position and duration return 0.
 */
#include "player/qtmediabackend.h"

#include "player/outputvolume.h"
#include "player/playerlog.h"

#include <QAudioOutput>
#include <QUrl>

void PreferGStreamerMedia() {
    // A value the user already set is left alone.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

QtMediaBackend::QtMediaBackend(QObject* parent) : MediaBackend(parent) {
    PreferGStreamerMedia();
}

QtMediaBackend::~QtMediaBackend() {
    close();
}

bool QtMediaBackend::load(const QString& path, QString* error) {
    // The previous file's player is disconnected and dropped before the new one exists.
    close();
    m_player = new QMediaPlayer(this);
    auto* output = new QAudioOutput(m_player);
    output->setVolume(OutputVolume::instance().linear());
    // The connection ends when the output goes, and the output goes with its parent player.
    connect(&OutputVolume::instance(), &OutputVolume::changed, output, &QAudioOutput::setVolume);
    m_player->setAudioOutput(output);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaBackend::onStatus);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &QtMediaBackend::onError);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        // A duration of 0 or less means not yet known and is not passed on.
        if (ms > 0)
            emit durationKnown(ms);
    });
    m_player->setSource(QUrl::fromLocalFile(path));
    // Only an error that setSource reports at once makes load fail; later errors arrive through
    // failed.
    if (m_player->error() != QMediaPlayer::NoError) {
        if (error)
            *error = m_player->errorString();
        close();
        return false;
    }
    return true;
}

void QtMediaBackend::play() {
    if (m_player)
        m_player->play();
}

void QtMediaBackend::pause() {
    if (m_player)
        m_player->pause();
}

void QtMediaBackend::stop() {
    close();
}

qint64 QtMediaBackend::position() const {
    return m_player ? m_player->position() : 0;
}

qint64 QtMediaBackend::duration() const {
    return m_player ? m_player->duration() : 0;
}

void QtMediaBackend::close() {
    if (!m_player)
        return;
    // Disconnecting first keeps anything the player emits while stopping or before its deletion
    // from reaching onStatus, onError or the duration lambda.
    m_player->disconnect(this);
    m_player->stop();
    m_player->deleteLater();
    m_player = nullptr;
}

void QtMediaBackend::onStatus(QMediaPlayer::MediaStatus status) {
    if (status == QMediaPlayer::EndOfMedia) {
        emit endOfMedia();
    } else if (status == QMediaPlayer::InvalidMedia) {
        const QString text = m_player->errorString();
        // An InvalidMedia status with no error text still gets a reason.
        emit failed(text.isEmpty() ? QStringLiteral("文件无法播放") : text);
    }
}

void QtMediaBackend::onError(QMediaPlayer::Error error, const QString& text) {
    // A NoError report is not passed on as a failure.
    if (error == QMediaPlayer::NoError)
        return;
    qCDebug(lcPlayer) << "media error" << error << text;
    emit failed(text);
}
