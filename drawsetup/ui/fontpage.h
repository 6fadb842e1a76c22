#pragma once

#include "datastore/lookstore.h"
#include "drawsetup/look/lookfields.h"
#include "drawsetup/ui/editedpage.h"

#include <QWidget>

struct SetupContext;
class ColorGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StagePreview;

// The inner page "奖项字体设置": title, caption font and photo frame of the
// draw screen (start-up fills the fields from ztb).
class FontPage : public QWidget, public EditedPage {
    Q_OBJECT
public:
    explicit FontPage(SetupContext& context, QWidget* parent = nullptr);

    void setFontNames(const QStringList& names);
    // Start-up fills the fields it names; the stretch option, the photo
    // background and the preview label stay as they are.
    void showStartupAppearance(const std::optional<Look>& look);

    QComboBox* sizeBox() const { return m_sizeBox; }
    QComboBox* fontBox() const { return m_fontBox; }
    ColorGrid* colours() const { return m_colours; }
    QLineEdit* titleField() const { return m_titleEdit; }
    QLabel* preview() const { return m_sampleLabel; }
    StagePreview* stage() const { return m_stage; }
    QCheckBox* signinWallBox() const { return m_signinWallBox; }

    void loadPage(); // the inner page was entered
    void onSaveClicked();
    void onTitleDefaultsClicked();
    void onFrameDefaultsClicked();
    void onFrameBackgroundClicked();
    void onSigninWallClicked(); // the draw screen's sign-in wall, stored at once
    bool hasUnsavedEdits() const override;
    bool saveEdits() override;

private:
    LookFields fields() const;
    void showLook(const LookFields& f);
    void showTitle(const TitleFields& t);
    void showFrame(const FrameFields& p);
    void showPreview(const LookFields& f);
    void fieldsEdited();                 // any field changed: the stage follows
    void stageDragged(const Look& look); // a drag on the stage: the fields follow
    void holdFontSize();
    Look stageLook() const; // the fields as numbers; what does not convert stays as shown

    SetupContext& m_ctx;
    std::optional<LookFields> m_loaded; // the fields when last loaded or stored
    bool m_showing = false;             // fields are being filled, not edited
    StagePreview* m_stage = nullptr;
    QCheckBox* m_signinWallBox = nullptr;
    QLabel* m_sizeNote = nullptr;
    QComboBox* m_sizeBox = nullptr;
    QComboBox* m_fontBox = nullptr;
    ColorGrid* m_colours = nullptr;
    QLabel* m_sampleLabel = nullptr;
    QLineEdit* m_titleEdit = nullptr;
    QLineEdit* m_titleLeftEdit = nullptr;
    QLineEdit* m_titleTopEdit = nullptr;
    QLineEdit* m_photoLeftEdit = nullptr;
    QLineEdit* m_photoTopEdit = nullptr;
    QLineEdit* m_photoWidthEdit = nullptr;
    QLineEdit* m_photoHeightEdit = nullptr;
    QLineEdit* m_frameBackgroundEdit = nullptr;
    QRadioButton* m_stretchRadio = nullptr;
    QRadioButton* m_noStretchRadio = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_titleDefaultsButton = nullptr;
    QPushButton* m_frameDefaultsButton = nullptr;
    QPushButton* m_frameBackgroundButton = nullptr;
};
