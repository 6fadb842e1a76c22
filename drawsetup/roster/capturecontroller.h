#pragma once

#include "drawsetup/roster/capturedevice.h"

#include <QStringList>

// What the capture page asks of its video device: the device and format
// lists, and switching the live video on and off.
class CaptureController {
public:
    explicit CaptureController(CaptureDevice& device) : m_device(device) {}

    CaptureDevice& device() { return m_device; }

    // Names of the video inputs (empty without a camera).
    QStringList deviceNames();
    // One line per format of the input, "YUY2 640x480", in the device's order.
    QStringList formatLines(int input);

    // Connects input at the size of its format formatIndex and runs the
    // video. False (and why) without a device, without a chosen format, or
    // when the device refuses.
    bool startVideo(int input, int formatIndex, QString* error);
    void stopVideo() { m_device.stop(); }
    bool isRunning() const { return m_device.isRunning(); }

    inline static const QString kNoCamera = QStringLiteral("没有检测到摄像头");
    inline static const QString kCheckCamera = QStringLiteral("请检查摄像头是否接好！");

private:
    CaptureDevice& m_device;
    QVector<VideoFormat> m_formats;
    int m_formatsOf = -1;
};
