#pragma once

#include "player/mediabackend.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// A backend without sound for tests: it keeps what it was asked to do and lets
// the test play the part of the media (position, end, failure).
class FakeMediaBackend : public MediaBackend {
    Q_OBJECT
public:
    using MediaBackend::MediaBackend;

    bool load(const QString& path, QString* error) override;
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }

    // Scripting by the test.
    void refuseLoading(const QString& path) { m_refused.insert(path); }
    void failWhenPlayed(const QString& path) { m_failOnPlay.insert(path); }
    // Length known at load; 0 makes it arrive later through reportDuration().
    void setDurationOf(const QString& path, qint64 ms) { m_durations.insert(path, ms); }
    void reportDuration(qint64 ms);
    void setPosition(qint64 ms) { m_position = ms; }
    // Plays to the end: position at the length, then end of media.
    void finish();
    void fail(const QString& reason) { emit failed(reason); }

    const QString& source() const { return m_source; }
    bool isPlaying() const { return m_playing; }
    const QStringList& loads() const { return m_loads; }

    static constexpr qint64 kDefaultDuration = 3000;

private:
    QSet<QString> m_refused;
    QSet<QString> m_failOnPlay;
    QHash<QString, qint64> m_durations;
    QString m_source;
    QStringList m_loads;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_playing = false;
};
