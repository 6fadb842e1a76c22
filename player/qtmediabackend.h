#pragma once

#include "player/mediabackend.h"

#include <QMediaPlayer>

// Selects the GStreamer media backend for this process unless the user chose
// one: the ffmpeg backend of Qt 6.4 crashes on machines without an audio device.
// Takes effect only before the first media object of the process is created.
void PreferGStreamerMedia();

// Plays through QMediaPlayer into the default audio output, at the volume of
// OutputVolume. Works without any audio device: playback then runs silently.
// Every file gets a fresh media player, so that late reports about a file that
// failed cannot reach the next one.
class QtMediaBackend : public MediaBackend {
    Q_OBJECT
public:
    explicit QtMediaBackend(QObject* parent = nullptr);
    ~QtMediaBackend() override;

    bool load(const QString& path, QString* error) override;
    void play() override;
    void pause() override;
    void stop() override;
    qint64 position() const override;
    qint64 duration() const override;

private:
    // Closes the file. The player goes later, as the call may come from one
    // of its own signals.
    void close();
    void onStatus(QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer::Error error, const QString& text);

    // The open file's player; its audio output is its child.
    QMediaPlayer* m_player = nullptr;
};
