#include "drawsetup/roster/qtcapturedevice.h"

#include "drawsetup/roster/rosterlog.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

QtCaptureDevice::QtCaptureDevice(QObject* parent) : CaptureDevice(parent) {
    m_sink = new QVideoSink(this);
    m_still = new QImageCapture(this);
    m_session.setVideoSink(m_sink);
    m_session.setImageCapture(m_still);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtCaptureDevice::onFrame);
    connect(m_still, &QImageCapture::imageCaptured, this,
            [this](int, const QImage& picture) { emit captured(picture); });
    connect(
        m_still, &QImageCapture::errorOccurred, this,
        [this](int, QImageCapture::Error, const QString& reason) { emit captureFailed(reason); });
}

QtCaptureDevice::~QtCaptureDevice() {
    stop();
}

const QList<QCameraDevice>& QtCaptureDevice::devices() {
    if (!m_listed) {
        m_devices = QMediaDevices::videoInputs();
        m_listed = true;
        qCInfo(lcRoster) << m_devices.size() << "video inputs";
    }
    return m_devices;
}

QStringList QtCaptureDevice::inputs() {
    QStringList names;
    for (const QCameraDevice& d : devices())
        names << d.description();
    return names;
}

QVector<VideoFormat> QtCaptureDevice::formats(int input) {
    QVector<VideoFormat> list;
    if (input < 0 || input >= devices().size())
        return list;
    for (const QCameraFormat& f : devices()[input].videoFormats()) {
        const VideoFormat v{QVideoFrameFormat::pixelFormatToString(f.pixelFormat()),
                            f.resolution()};
        if (!list.contains(v)) // the same size is often listed once per frame rate
            list << v;
    }
    return list;
}

bool QtCaptureDevice::start(int input, const QSize& size, QString* error) {
    stop();
    if (input < 0 || input >= devices().size()) {
        *error = QStringLiteral("没有找到摄像头");
        return false;
    }
    const QCameraDevice& device = devices()[input];
    m_camera = new QCamera(device, this);
    if (m_camera->error() != QCamera::NoError) {
        *error = m_camera->errorString();
        stop();
        return false;
    }
    for (const QCameraFormat& f : device.videoFormats()) {
        if (f.resolution() == size) {
            m_camera->setCameraFormat(f);
            break;
        }
    }
    connect(m_camera, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& reason) { emit errorOccurred(reason); });
    m_session.setCamera(m_camera);
    m_camera->start();
    if (m_camera->error() != QCamera::NoError) {
        *error = m_camera->errorString();
        stop();
        return false;
    }
    return true;
}

void QtCaptureDevice::stop() {
    if (!m_camera)
        return;
    m_camera->stop();
    m_session.setCamera(nullptr);
    delete m_camera;
    m_camera = nullptr;
    m_lastFrame = QImage();
}

bool QtCaptureDevice::isRunning() const {
    return m_camera && m_camera->isActive();
}

QSize QtCaptureDevice::currentSize() const {
    if (!m_camera)
        return {};
    const QSize format = m_camera->cameraFormat().resolution();
    return format.isValid() ? format : m_lastFrame.size();
}

void QtCaptureDevice::capture() {
    if (!m_camera) {
        emit captureFailed(QStringLiteral("视频没有打开"));
        return;
    }
    if (m_still->isReadyForCapture()) {
        m_still->capture();
        return;
    }
    // Some cameras offer no still pipeline: take the frame on show.
    if (m_lastFrame.isNull())
        emit captureFailed(QStringLiteral("摄像头还没有送来图像"));
    else
        emit captured(m_lastFrame);
}

void QtCaptureDevice::onFrame(const QVideoFrame& frame) {
    m_lastFrame = frame.toImage();
    if (!m_lastFrame.isNull())
        emit frameChanged(m_lastFrame);
}
