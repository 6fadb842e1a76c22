#include "player/fakemediabackend.h"

bool FakeMediaBackend::load(const QString& path, QString* error) {
    stop();
    m_loads.append(path);
    if (m_refused.contains(path)) {
        if (error)
            *error = QStringLiteral("format not supported");
        return false;
    }
    m_source = path;
    m_duration = m_durations.value(path, kDefaultDuration);
    return true;
}

void FakeMediaBackend::play() {
    if (m_source.isEmpty())
        return;
    m_playing = true;
    if (m_failOnPlay.contains(m_source))
        emit failed(QStringLiteral("could not decode"));
}

void FakeMediaBackend::pause() {
    m_playing = false;
}

void FakeMediaBackend::stop() {
    m_source.clear();
    m_playing = false;
    m_position = 0;
    m_duration = 0;
}

void FakeMediaBackend::reportDuration(qint64 ms) {
    m_duration = ms;
    emit durationKnown(ms);
}

void FakeMediaBackend::finish() {
    m_position = m_duration;
    m_playing = false;
    emit endOfMedia();
}
