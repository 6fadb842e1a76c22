#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QVector>

// One picture format a video device offers.
struct VideoFormat {
    QString name; // as the device reports it, e.g. "YUY2"
    QSize size;

    // The line the format list shows: "YUY2 640x480".
    QString line() const;
    bool operator==(const VideoFormat& o) const { return name == o.name && size == o.size; }
};

// A video input that the capture page shows live and takes photos from. The
// real one runs on Qt Multimedia; tests use FakeCaptureDevice.
class CaptureDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Names of the video inputs, read once and kept for the run.
    virtual QStringList inputs() = 0;
    // The formats of one input, in the device's order, each once.
    virtual QVector<VideoFormat> formats(int input) = 0;

    // Connects input at the given size and runs the live video. False (and
    // why) when there is no such device or it refuses.
    virtual bool start(int input, const QSize& size, QString* error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The size actually in effect while running.
    virtual QSize currentSize() const = 0;

    // Takes a still of the running video: captured() or captureFailed() follows.
    virtual void capture() = 0;

signals:
    void frameChanged(const QImage& frame); // the live video
    void captured(const QImage& picture);
    void captureFailed(const QString& reason);
    void errorOccurred(const QString& reason);
};
