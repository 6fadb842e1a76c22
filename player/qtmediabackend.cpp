#include "qtmediabackend.h"

#include "playerlog.h"
#include "pubunit.h"

#include <QUrl>

void PreferGStreamerMedia() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

namespace {
QObject* prepared(QObject* parent) {
    PreferGStreamerMedia();
    return parent;
}
} // namespace

QtMediaBackend::QtMediaBackend(QObject* parent) : MediaBackend(prepared(parent)) {
    setObjectName(QStringLiteral("MediaPlayer1"));
    m_player.setAudioOutput(&m_output);
    m_output.setVolume(OutputVolume::instance().linear());
    connect(&OutputVolume::instance(), &OutputVolume::changed, &m_output,
            &QAudioOutput::setVolume);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaBackend::onStatus);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &QtMediaBackend::onError);
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0)
            emit durationKnown(ms);
    });
}

bool QtMediaBackend::load(const QString& path, QString* error) {
    m_player.stop();
    m_player.setSource(QUrl::fromLocalFile(path));
    if (m_player.error() != QMediaPlayer::NoError) {
        if (error)
            *error = m_player.errorString();
        m_player.setSource(QUrl());
        return false;
    }
    return true;
}

void QtMediaBackend::play() { m_player.play(); }

void QtMediaBackend::pause() { m_player.pause(); }

void QtMediaBackend::stop() {
    m_player.stop();
    m_player.setSource(QUrl());
}

qint64 QtMediaBackend::position() const { return m_player.position(); }

qint64 QtMediaBackend::duration() const { return m_player.duration(); }

void QtMediaBackend::onStatus(QMediaPlayer::MediaStatus status) {
    if (m_player.source().isEmpty())
        return;
    if (status == QMediaPlayer::EndOfMedia)
        emit endOfMedia();
    else if (status == QMediaPlayer::InvalidMedia)
        emit failed(m_player.errorString().isEmpty() ? tr("the file cannot be played")
                                                     : m_player.errorString());
}

void QtMediaBackend::onError(QMediaPlayer::Error error, const QString& text) {
    if (error == QMediaPlayer::NoError || m_player.source().isEmpty())
        return;
    qCDebug(lcPlayer) << "media error" << error << text;
    emit failed(text);
}
