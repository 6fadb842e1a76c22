#include "player/musicplayer.h"

#include "player/mediabackend.h"
#include "player/playerlog.h"
#include "player/qtmediabackend.h"
#include "player/timetext.h"
#include "player/trackname.h"

#include <QFileInfo>

Q_LOGGING_CATEGORY(lcPlayer, "vanteo.player", QtWarningMsg)

MusicPlayer::MusicPlayer(MediaBackend* backend, QObject* parent)
    : QObject(parent), m_backend(backend ? backend : new QtMediaBackend), m_tickTimer(this),
      m_pollTimer(this) {
    m_backend->setParent(this);
    m_backend->setObjectName(QStringLiteral("mediaBackend"));
    m_tickTimer.setObjectName(QStringLiteral("tickTimer"));
    m_tickTimer.setInterval(1000);
    m_pollTimer.setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer.setInterval(300);
    connect(&m_tickTimer, &QTimer::timeout, this, &MusicPlayer::onTickTimeout);
    connect(&m_pollTimer, &QTimer::timeout, this, &MusicPlayer::onPollTimeout);
    connect(m_backend, &MediaBackend::endOfMedia, this, &MusicPlayer::onEndOfMedia);
    connect(m_backend, &MediaBackend::durationKnown, this, &MusicPlayer::onDurationKnown);
    connect(m_backend, &MediaBackend::failed, this, &MusicPlayer::onBackendFailed);
}

MusicPlayer::~MusicPlayer() {
    m_tickTimer.stop();
    m_pollTimer.stop();
    m_backend->disconnect(this);
}

void MusicPlayer::setPlaylist(const QStringList& paths) {
    m_playlist = paths;
    m_fruitless = 0;
    emit playlistChanged();
    m_current = -1;
    emit currentIndexChanged(m_current);
}

void MusicPlayer::setCurrentIndex(int index) {
    if (index < -1 || index >= m_playlist.size())
        index = -1;
    if (index == m_current)
        return;
    m_current = index;
    emit currentIndexChanged(m_current);
}

void MusicPlayer::playFromStart() {
    if (m_playlist.isEmpty())
        return;
    m_paused = false;
    m_fruitless = 0;
    advanceFrom(0);
}

void MusicPlayer::stop() {
    if (!m_trackOpen && state() == State::Stopped)
        return;
    resetToStopped();
}

MusicPlayer::Outcome MusicPlayer::playCurrentTrack() {
    if (IsSilenceMarker(m_fileName)) {
        if (!m_silenceMarker && m_trackOpen)
            m_backend->stop();
        m_trackOpen = true;
        m_silenceMarker = true;
        m_ended = true;
        m_played = false;
        m_failed = false;
        return Outcome::Marker;
    }
    if (!IsPlayableName(m_fileName)) {
        qCDebug(lcPlayer) << "not a music file name:" << m_fileName;
        emit trackFailed(m_fileName, QStringLiteral("不是音乐文件"));
        return Outcome::Refused;
    }

    // The flags are set before the backend is asked, which may report a failure
    // while it loads or starts.
    m_ended = false;
    m_played = false;
    m_failed = false;
    m_silenceMarker = false;
    m_trackOpen = true;
    const QFileInfo info(m_fileName);
    QString reason;
    if (!info.exists())
        reason = QStringLiteral("文件不存在");
    else if (!info.isFile())
        reason = QStringLiteral("不是文件");
    else if (!info.isReadable())
        reason = QStringLiteral("文件无法读取");
    else if (m_backend->load(m_fileName, &reason)) {
        m_backend->play();
        if (!m_failed) {
            m_trackLength = m_backend->duration();
            m_trackPosition = m_backend->position();
            if (!m_pollTimer.isActive())
                m_pollTimer.start();
            emit trackStarted(m_fileName);
            return Outcome::Playing;
        }
    } else if (reason.isEmpty()) {
        reason = QStringLiteral("文件无法播放");
    }
    failTrack(reason); // no second report when the backend has given its reason
    m_backend->stop();
    m_trackOpen = false;
    return Outcome::Failed;
}

void MusicPlayer::playFile(const QString& path) {
    m_fileName = path;
    m_paused = false;
    if (playCurrentTrack() != Outcome::Refused)
        m_tickTimer.start();
    updateState();
}

void MusicPlayer::play() {
    if (!m_paused) {
        playFromStart();
        return;
    }
    m_paused = false;
    if (m_trackOpen && !m_silenceMarker) {
        m_backend->play();
        m_pollTimer.start();
    }
    m_tickTimer.start();
    updateState();
}

void MusicPlayer::pause() {
    if (state() != State::Playing)
        return;
    m_tickTimer.stop();
    m_pollTimer.stop();
    if (m_trackOpen && !m_silenceMarker)
        m_backend->pause();
    m_paused = true;
    updateState();
}

void MusicPlayer::next() {
    if (m_playlist.isEmpty())
        return;
    m_paused = false;
    m_fruitless = 0;
    m_ended = true;
    m_played = true;
    advanceAfterCurrent();
}

void MusicPlayer::previous() {
    const int n = m_playlist.size();
    if (n == 0)
        return;
    m_paused = false;
    m_fruitless = 0;
    int i = m_current - 1;
    if (i < 0)
        i = m_loopPlaylist ? n - 1 : 0;
    advanceFrom(i);
}

void MusicPlayer::tick() {
    if (!m_tickTimer.isActive())
        return;
    if (!trackEnded()) {
        ++m_elapsedSeconds;
        m_played = true;
        m_fruitless = 0;
        showElapsedTime();
        return;
    }
    showElapsedTime();
    if (!m_played)
        ++m_fruitless;
    advanceAfterCurrent();
}

void MusicPlayer::poll() {
    if (!m_trackOpen || m_silenceMarker)
        return;
    m_trackPosition = m_backend->position();
    if (m_trackLength <= 0)
        m_trackLength = m_backend->duration();
}

void MusicPlayer::showElapsedTime() {
    emit elapsedChanged(m_elapsedSeconds, elapsedText());
}

QString MusicPlayer::elapsedText() const {
    return FramesToTimeText(quint32(m_elapsedSeconds) * 25).chopped(3);
}

MusicPlayer::State MusicPlayer::state() const {
    if (m_paused)
        return State::Paused;
    return m_tickTimer.isActive() ? State::Playing : State::Stopped;
}

bool MusicPlayer::trackEnded() const {
    // A length of 0 means not known yet (it may arrive after play starts);
    // only the backend's end of media ends such a file.
    return m_ended || (m_trackLength > 0 && m_trackPosition >= m_trackLength);
}

void MusicPlayer::onTickTimeout() {
    tick();
}

void MusicPlayer::onPollTimeout() {
    poll();
}

void MusicPlayer::onEndOfMedia() {
    if (!m_trackOpen || m_silenceMarker || m_ended)
        return;
    m_ended = true;
    m_played = true;
}

void MusicPlayer::onDurationKnown(qint64 ms) {
    if (m_trackOpen && !m_silenceMarker)
        m_trackLength = ms;
}

void MusicPlayer::onBackendFailed(const QString& reason) {
    if (!m_trackOpen || m_silenceMarker)
        return;
    failTrack(reason);
}

void MusicPlayer::advanceAfterCurrent() {
    const int n = m_playlist.size();
    if (n > 0 && m_fruitless >= n) {
        qCWarning(lcPlayer) << "nothing in the playlist can be played; stopping";
        resetToStopped();
    } else if (n > 0 && m_current < n - 1) {
        advanceFrom(m_current + 1);
    } else if (n > 0 && m_loopPlaylist) {
        m_tickTimer.stop();
        m_pollTimer.stop();
        advanceFrom(0);
    } else {
        resetToStopped();
    }
}

void MusicPlayer::advanceFrom(int index) {
    const int n = m_playlist.size();
    for (int i = index;;) {
        setCurrentIndex(i);
        m_fileName = m_playlist.at(i);
        const Outcome outcome = playCurrentTrack();
        if (outcome == Outcome::Playing || outcome == Outcome::Marker) {
            m_tickTimer.start();
            updateState();
            return;
        }
        if (++m_fruitless >= n) {
            qCWarning(lcPlayer) << "nothing in the playlist can be played; stopping";
            break;
        }
        if (i + 1 < n)
            ++i;
        else if (m_loopPlaylist)
            i = 0;
        else
            break;
    }
    resetToStopped();
}

void MusicPlayer::failTrack(const QString& reason) {
    m_ended = true;
    if (m_failed)
        return;
    m_failed = true;
    qCWarning(lcPlayer).noquote() << "skipping" << m_fileName << "-" << reason;
    emit trackFailed(m_fileName, reason);
}

void MusicPlayer::resetToStopped() {
    m_tickTimer.stop();
    m_pollTimer.stop();
    if (m_trackOpen && !m_silenceMarker)
        m_backend->stop();
    m_fileName.clear();
    m_trackOpen = false;
    m_silenceMarker = false;
    m_paused = false;
    m_ended = true;
    m_elapsedSeconds = 0;
    showElapsedTime();
    updateState();
}

void MusicPlayer::updateState() {
    const State now = state();
    if (now == m_state)
        return;
    m_state = now;
    emit stateChanged(now);
}
