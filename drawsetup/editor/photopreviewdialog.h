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
//     PhotoPreviewDialog::showPreview(currentRowPzpath, this);
class PhotoPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PhotoPreviewDialog(const QString& picturePath, QWidget* parent = nullptr);

    // Shows the preview modally and destroys it when it closes. A picture that
    // cannot be read is reported and the preview is not shown.
    static void showPreview(const QString& picturePath, QWidget* parent = nullptr);

    // Loads the picture (done on show when not done before); reports a failure
    // through hooks.error.
    bool loadPicture();

    MessageHooks hooks; // errors

    PictureView* pictureView = nullptr;
    QWidget* buttonBar = nullptr; // at the bottom
    QToolButton* zoomInButton = nullptr;
    QToolButton* zoomOutButton = nullptr;
    QToolButton* fitButton = nullptr;
    QToolButton* actualSizeButton = nullptr;
    QToolButton* backButton = nullptr;

    void onFirstShow();
    void onZoomInClicked();
    void onZoomOutClicked();
    void onFitClicked();
    void onActualSizeClicked();
    void onBackClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void zoomTo(double percent);

    QString m_picturePath;
    bool m_loaded = false;
    bool m_shown = false;
};
