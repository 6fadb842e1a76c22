#pragma once

#include "drawsetup/roster/capturedevice.h"

#include <QCameraDevice>
#include <QList>
#include <QMediaCaptureSession>

class QCamera;
class QImageCapture;
class QVideoFrame;
class QVideoSink;

// The capture device on the machine's cameras, through Qt Multimedia: the
// live video arrives through a video sink, stills through QImageCapture.
class QtCaptureDevice : public CaptureDevice {
    Q_OBJECT
public:
    explicit QtCaptureDevice(QObject* parent = nullptr);
    ~QtCaptureDevice() override;

    QStringList inputs() override;
    QVector<VideoFormat> formats(int input) override;
    bool start(int input, const QSize& size, QString* error) override;
    void stop() override;
    bool isRunning() const override;
    QSize currentSize() const override;
    void capture() override;

private:
    void onFrame(const QVideoFrame& frame);
    const QList<QCameraDevice>& devices();

    QList<QCameraDevice> m_devices;
    bool m_listed = false;
    QMediaCaptureSession m_session;
    QCamera* m_camera = nullptr;
    QImageCapture* m_still = nullptr;
    QVideoSink* m_sink = nullptr;
    QImage m_lastFrame;
};
