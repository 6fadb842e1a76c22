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
    QLineEdit* pathField() const { return m_pathEdit; }
    PicturePreview* preview() const { return m_preview; }

    void loadPage(); // the inner page was entered
    void onChoosePictureClicked();

private:
    SetupContext& m_ctx;
    QLineEdit* m_pathEdit = nullptr;
    PicturePreview* m_preview = nullptr;
    QPushButton* m_choosePictureButton = nullptr;
};
