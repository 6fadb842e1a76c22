#pragma once

#include "drawsetup/roster/capturedevice.h"

// A camera for tests: named inputs with their formats, and generated frames
// (a colour pattern that changes with every frame, its number coded along the
// bottom edge).
class FakeCaptureDevice : public CaptureDevice {
    Q_OBJECT
public:
    struct Input {
        QString name;
        QVector<VideoFormat> formats;
    };

    explicit FakeCaptureDevice(QObject* parent = nullptr); // one camera, two formats
    FakeCaptureDevice(const QVector<Input>& inputs, QObject* parent = nullptr);

    QStringList inputs() override;
    QVector<VideoFormat> formats(int input) override;
    bool start(int input, const QSize& size, QString* error) override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    QSize currentSize() const override { return m_size; }
    void capture() override;

    // Delivers the next generated frame of the running video.
    void deliverFrame();
    // The next start() fails with this reason.
    void refuseNextStart(const QString& reason) { m_refusal = reason; }

    int runningInput() const { return m_input; }
    int framesDelivered() const { return m_frames; }
    const QImage& lastFrame() const { return m_frame; }

    // The frame a fake camera delivers as its n-th frame.
    static QImage generatedFrame(const QSize& size, int n);

private:
    QVector<Input> m_inputs;
    QString m_refusal;
    bool m_running = false;
    int m_input = -1;
    QSize m_size;
    int m_frames = 0;
    QImage m_frame;
};
