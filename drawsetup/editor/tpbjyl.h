#pragma once

#include "widgets/messagehooks.h"

#include <QDialog>

#include <functional>

class PictureView;
class QToolButton;
class QWidget;

// The preview "预览" of one roster picture, with zoom buttons.
//
// Use from the import page (double click on the roster grid):
//     TFormtpbjyl::showPreview(currentRowPzpath, this);
class TFormtpbjyl : public QDialog {
    Q_OBJECT
public:
    explicit TFormtpbjyl(const QString& picturePath, QWidget* parent = nullptr);

    // Shows the preview modally and destroys it when it closes. A picture that
    // cannot be read is reported and the preview is not shown.
    static void showPreview(const QString& picturePath, QWidget* parent = nullptr);

    // Loads the picture (done on show when not done before); reports a failure
    // through hooks.error.
    bool loadPicture();

    MessageHooks hooks; // errors

    PictureView* ImageEnVect1 = nullptr;
    QWidget* Panel1 = nullptr; // the bottom bar
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zoomTo(double percent);

    QString m_picturePath;
    bool m_loaded = false;
    bool m_shown = false;
};
