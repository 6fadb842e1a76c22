#pragma once

#include <QWidget>

class PicturePreview;
class QComboBox;
class QListWidget;
class QPushButton;

// The page "拍照": webcam capture of roster photos (designed controls).
class CapturePage : public QWidget {
    Q_OBJECT
public:
    explicit CapturePage(QWidget* parent = nullptr);

    // The main window's first activation refreshes the video devices here.
    void refreshDevices();

private:
    QListWidget* ImageEnMView1 = nullptr;
    PicturePreview* ImageEnView1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};
