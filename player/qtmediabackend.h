#pragma once

#include "mediabackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// Selects the GStreamer media backend for this process unless the user chose
// one: the ffmpeg backend of Qt 6.4 crashes on machines without an audio device.
// Takes effect only before the first media object of the process is created.
void PreferGStreamerMedia();

// Plays through QMediaPlayer into the default audio output, at the volume of
// OutputVolume. Works without any audio device: playback then runs silently.
class QtMediaBackend : public MediaBackend {
    Q_OBJECT
public:
    explicit QtMediaBackend(QObject* parent = nullptr);

    bool load(const QString& path, QString* error) override;
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override;
    qint64 duration() const override;

private:
    void onStatus(QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer::Error error, const QString& text);

    // Declared in this order so the player goes before the output it uses.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};
