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
//     TFormtpbj::editPicture(state.editedPicturePath, currentRowPzpath, this);
// or, to route the boxes through the page's own hooks:
//     TFormtpbj editor(path, rowPath, Paths::installDir(), this);
//     editor.hooks = ...;
//     if (editor.loadPicture()) editor.exec();
class TFormtpbj : public QDialog {
    Q_OBJECT
public:
    // `picturePath`: the file edited and saved over (editedPicturePath).
    // `rosterRowPath`: the picture of the roster's current row, which "恢复照片"
    // reloads; empty when the roster query is closed or has no rows.
    // `installDir`: the installation folder, whose "phototmp" keeps the cut-out.
    TFormtpbj(const QString& picturePath, const QString& rosterRowPath, const QString& installDir,
              QWidget* parent = nullptr);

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
    PictureView* ImageEnView1 = nullptr;
    QToolButton* BitBtn3 = nullptr;
    QToolButton* BitBtn4 = nullptr;
    QToolButton* BitBtn5 = nullptr;
    QToolButton* BitBtn10 = nullptr;
    QCheckBox* CheckBox_fit = nullptr;
    QSlider* TrackBar_ImageEn_Zoom = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button10 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QPushButton* Button11 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QSlider* TrackBar6 = nullptr;
    QSlider* TrackBar2 = nullptr; // hidden: red display offset
    QSlider* TrackBar3 = nullptr; // hidden: green display offset
    QSlider* TrackBar4 = nullptr; // hidden: blue display offset
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    PictureView* imgv7 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QPushButton* BitBtn9 = nullptr;

    // Handlers.
    void FormShow();
    void Button4Click();
    void Button5Click();
    void Button10Click();
    void Button11Click();
    void TrackBar6Change();
    void TrackBar2Change(); // any of the three channel sliders
    void ImageEnView1MouseMove();
    void Button2Click();
    void Button3Click();
    void BitBtn9Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void rb1Click();
    void rb2Click();
    void CheckBox_fitClick();
    void TrackBar_ImageEn_ZoomChange();
    void BitBtn5Click();
    void BitBtn10Click();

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
