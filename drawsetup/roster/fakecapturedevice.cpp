#include "drawsetup/roster/fakecapturedevice.h"

#include <QPainter>

FakeCaptureDevice::FakeCaptureDevice(QObject* parent)
    : FakeCaptureDevice({{QStringLiteral("Fake Camera"),
                          {{QStringLiteral("YUY2"), QSize(640, 480)},
                           {QStringLiteral("MJPG"), QSize(320, 240)}}}},
                        parent) {
}

FakeCaptureDevice::FakeCaptureDevice(const QVector<Input>& inputs, QObject* parent)
    : CaptureDevice(parent), m_inputs(inputs) {
}

QStringList FakeCaptureDevice::inputs() {
    QStringList names;
    for (const Input& i : m_inputs)
        names << i.name;
    return names;
}

QVector<VideoFormat> FakeCaptureDevice::formats(int input) {
    return input >= 0 && input < m_inputs.size() ? m_inputs[input].formats : QVector<VideoFormat>();
}

bool FakeCaptureDevice::start(int input, const QSize& size, QString* error) {
    if (!m_refusal.isEmpty() || input < 0 || input >= m_inputs.size() || size.isEmpty()) {
        if (error)
            *error = m_refusal.isEmpty() ? QStringLiteral("No camera detected") : m_refusal;
        m_refusal.clear();
        return false;
    }
    m_input = input;
    m_size = size;
    m_running = true;
    deliverFrame();
    return true;
}

void FakeCaptureDevice::stop() {
    m_running = false;
    m_input = -1;
}

void FakeCaptureDevice::capture() {
    if (!m_running || m_frame.isNull()) {
        emit captureFailed(QStringLiteral("the video is not running"));
        return;
    }
    emit captured(m_frame);
}

void FakeCaptureDevice::deliverFrame() {
    if (!m_running)
        return;
    m_frame = generatedFrame(m_size, ++m_frames);
    emit frameChanged(m_frame);
}

QImage FakeCaptureDevice::generatedFrame(const QSize& size, int n) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 47) % 360, 160, 220));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((n * 47 + 180) % 360, 200, 120));
    p.drawEllipse(
        QRect(size.width() / 4, size.height() / 6, size.width() / 2, size.height() * 2 / 3));
    // The frame's number as a row of dark and light squares along the bottom.
    const int cell = std::max(1, size.width() / 32);
    for (int bit = 0; bit < 16; ++bit)
        p.fillRect(bit * cell, size.height() - cell, cell, cell,
                   (n >> bit) & 1 ? Qt::white : Qt::black);
    p.end();
    return image;
}
