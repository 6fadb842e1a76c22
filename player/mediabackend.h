#pragma once

#include <QObject>
#include <QString>

// What the music player needs of a playback facility: open one file by name,
// play it without blocking, pause, stop and close it, and report its length and
// play position in milliseconds.
class MediaBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaBackend() override = default;

    // Opens a file (a file still open is closed first). Returns false with the
    // reason when the file cannot be opened at once; failures found later while
    // loading or playing arrive through failed().
    virtual bool load(const QString& path, QString* error) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops playing and closes the file.
    virtual void stop() = 0;
    virtual qint64 position() const = 0;
    // 0 while the length is not known yet.
    virtual qint64 duration() const = 0;

signals:
    void endOfMedia();
    void durationKnown(qint64 ms);
    void failed(const QString& reason);
};
