#include "drawsetup/roster/capturecontroller.h"

QStringList CaptureController::deviceNames() {
    return m_device.inputs();
}

QStringList CaptureController::formatLines(int input) {
    m_formats = m_device.formats(input);
    m_formatsOf = input;
    QStringList lines;
    for (const VideoFormat& f : m_formats)
        lines << f.line();
    return lines;
}

bool CaptureController::startVideo(int input, int formatIndex, QString* error) {
    if (input < 0 || input >= m_device.inputs().size()) {
        *error = QStringLiteral("没有视频设备");
        return false;
    }
    if (m_formatsOf != input)
        formatLines(input);
    if (formatIndex < 0 || formatIndex >= m_formats.size()) {
        *error = QStringLiteral("没有选择图像尺寸");
        return false;
    }
    if (m_device.isRunning())
        m_device.stop();
    return m_device.start(input, m_formats[formatIndex].size, error);
}
