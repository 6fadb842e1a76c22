#pragma once

#include <QWidget>

struct SetupContext;
class PicturePreview;
class QLineEdit;
class QPushButton;

// The inner page "背景图设置": the draw screen's background picture, stored
// as soon as it is chosen.
class BackgroundPage : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundPage(SetupContext& context, QWidget* parent = nullptr);

    // Shows a stored background path and, when that file exists, its picture.
    void showBackground(const QString& path);
    QLineEdit* pathField() const { return Edit7; }
    PicturePreview* preview() const { return imageev4; }

    void loadPage();           // the inner page was entered
    void SpeedButton10Click(); // 选择图片

private:
    SetupContext& m_ctx;
    QLineEdit* Edit7 = nullptr;
    PicturePreview* imageev4 = nullptr;
    QPushButton* SpeedButton10 = nullptr;
};
