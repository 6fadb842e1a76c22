#pragma once

#include <QWidget>

class PicturePreview;
class QLineEdit;
class QPushButton;

// The inner page "背景图设置": the draw screen's background picture.
class BackgroundPage : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundPage(QWidget* parent = nullptr);

    // Shows a stored background path and, when that file exists, its picture.
    void showBackground(const QString& path);
    QLineEdit* pathField() const { return Edit7; }
    PicturePreview* preview() const { return imageev4; }

private:
    QLineEdit* Edit7 = nullptr;
    PicturePreview* imageev4 = nullptr;
    QPushButton* SpeedButton10 = nullptr;
};
