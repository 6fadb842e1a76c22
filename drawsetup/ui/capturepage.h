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

    void listVideoFormats();
    void onDeviceChosen();
    void onVideoClicked();
    void onTakePhotoClicked();
    void onThumbnailSelected(int index);
    void onDeleteLastClicked();
    void onRenumberClicked();

    // Off while an import runs: taking and deleting photos wait for its end.
    void setRowChangesEnabled(bool enabled);

    // The inner page "手机签到".
    CheckinPage* checkinPage() const { return m_checkinPage; }
    QTabWidget* innerPages() const { return m_innerPages; }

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

    QListWidget* m_thumbnails = nullptr;
    PicturePreview* m_preview = nullptr;
    QComboBox* m_deviceBox = nullptr;
    QListWidget* m_formatList = nullptr;
    QPushButton* m_videoButton = nullptr;
    QPushButton* m_takePhotoButton = nullptr;
    QPushButton* m_deleteLastButton = nullptr;
    QPushButton* m_renumberButton = nullptr;
    QLabel* m_noCameraLabel = nullptr;
    QTabWidget* m_innerPages = nullptr;
    CheckinPage* m_checkinPage = nullptr;
};
