#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

struct RosterRow;
struct SetupContext;
class CaptureController;
class CheckinPage;
class CaptureDevice;
class PicturePreview;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class ThumbnailLoader;

// The page "拍照": webcam capture of roster photos.
class CapturePage : public QWidget {
    Q_OBJECT
public:
    CapturePage(SetupContext& context, QWidget* parent = nullptr);
    ~CapturePage() override;

    // The camera the page works with (the machine's cameras unless replaced,
    // e.g. by a fake one in tests); the page takes ownership.
    void setCaptureDevice(CaptureDevice* device);
    CaptureDevice* captureDevice();

    // The main window's first activation refreshes the video devices here.
    void refreshDevices();

    void ListVideoFormats();
    void ComboBox1Change();
    void SpeedButton1Click();
    void Button1Click();
    void ImageEnMView1ImageSelect(int index);
    void Button2Click();
    void BitBtn1Click();

    // The inner page "手机签到".
    CheckinPage* checkinPage() const { return CheckinSheet; }
    QTabWidget* innerPages() const { return pgCapture; }

    // "删除最后那张" names the person it deletes.
    static QString deleteLastQuestion(const RosterRow& last);

private:
    CaptureController& controller();
    void storePhoto(const QImage& picture);
    void rebuildThumbnails();

    SetupContext& m_ctx;
    std::unique_ptr<CaptureDevice> m_device;
    std::unique_ptr<CaptureController> m_controller;
    bool m_waitingForStill = false;
    ThumbnailLoader* m_thumbs = nullptr;

    QListWidget* ImageEnMView1 = nullptr;
    PicturePreview* ImageEnView1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* NoCameraLabel = nullptr;
    QTabWidget* pgCapture = nullptr;
    CheckinPage* CheckinSheet = nullptr;
};
