#pragma once

#include "widgets/messagehooks.h"

#include "imaging/editsession.h"

#include <QDialog>

#include <functional>

class PictureView;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QToolButton;

// The picture editor "图片编辑及处理": colour balance, saturation, brightness,
// clarity, display brightness, cut-out, one-step undo and redo, and saving
// over the participant's picture file. It never touches the database.
//
// Use from the roster page:
//     PictureEditorDialog::editPicture(state.editedPicturePath, currentRowPzpath, this);
// or, to route the boxes through the page's own hooks:
//     PictureEditorDialog editor(path, rowPath, Paths::installDir(), this);
//     editor.hooks = ...;
//     if (editor.loadPicture()) editor.exec();
class PictureEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `picturePath`: the file edited and saved over (editedPicturePath).
    // `rosterRowPath`: the picture of the roster's current row, which "恢复照片"
    // reloads; empty when the roster query is closed or has no rows.
    // `installDir`: the installation folder, whose "phototmp" keeps the cut-out.
    PictureEditorDialog(const QString& picturePath, const QString& rosterRowPath,
                        const QString& installDir, QWidget* parent = nullptr);

    // Opens the editor modally on `picturePath` and destroys it when it closes.
    // A picture that cannot be read is reported and the editor is not shown.
    // True when the picture was saved.
    static bool editPicture(const QString& picturePath, const QString& rosterRowPath,
                            QWidget* parent = nullptr);

    // Loads the edited picture into the view; reports a failure through hooks.error.
    bool loadPicture();

    // Message boxes; tests and callers may replace them.
    MessageHooks hooks; // information and errors

    const EditSession& session() const { return m_session; }
    QString editedPicturePath() const { return m_picturePath; }

    // Controls.
    PictureView* pictureView = nullptr;
    QToolButton* undoButton = nullptr;
    QToolButton* redoButton = nullptr;
    QToolButton* saveButton = nullptr;
    QToolButton* backButton = nullptr;
    QCheckBox* autoFitCheckBox = nullptr;
    QSlider* zoomSlider = nullptr;
    QTabWidget* toolPages = nullptr;
    QPushButton* grayWorldButton = nullptr;
    QPushButton* autoWhiteButton = nullptr;
    QPushButton* saturationButton = nullptr;
    QLineEdit* saturationEdit = nullptr;
    QLineEdit* brightnessEdit = nullptr;
    QPushButton* clarityButton = nullptr;
    QLineEdit* clarityEdit = nullptr;
    QSlider* displayBrightnessSlider = nullptr;
    QSlider* redOffsetSlider = nullptr;   // hidden
    QSlider* greenOffsetSlider = nullptr; // hidden
    QSlider* blueOffsetSlider = nullptr;  // hidden
    QProgressBar* progressBar = nullptr;
    QPushButton* cutOutButton = nullptr;
    QPushButton* restoreButton = nullptr;
    PictureView* cutOutPreview = nullptr;
    QRadioButton* normalQualityRadio = nullptr;
    QRadioButton* highQualityRadio = nullptr;
    QPushButton* reloadButton = nullptr;

    // Handlers.
    void onFirstShow();
    void onGrayWorldClicked();
    void onAutoWhiteClicked();
    void onSaturationClicked();
    void onClarityClicked();
    void onDisplayBrightnessChanged();
    void onChannelOffsetChanged(); // any of the three channel sliders
    void onPictureMouseMoved();
    void onCutOutClicked();
    void onRestoreClicked();
    void onReloadClicked();
    void onUndoClicked();
    void onRedoClicked();
    void onNormalQualityClicked();
    void onHighQualityClicked();
    void onAutoFitClicked();
    void onZoomChanged();
    void onSaveClicked();
    void onBackClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    QWidget* buildToolBar();
    QWidget* buildBrightnessPage();
    QWidget* buildQualityPage();
    void connectControls();
    void process(const QString& label, const EditSession::Operation& operation);
    Imaging::Edit::Progress progressReporter();
    bool loadInto(const QString& path);
    void showPicture();
    void followFittedZoom(); // keeps the slider and caption on the automatic zoom

    EditSession m_session;
    QString m_picturePath;
    QString m_rosterRowPath;
    QString m_installDir;
    QRect m_previewedSelection;
    bool m_shown = false;
};
