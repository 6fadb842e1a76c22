#pragma once

#include "datastore/lookstore.h"
#include "drawsetup/look/lookfields.h"
#include "drawsetup/ui/editedpage.h"

#include <QWidget>

struct SetupContext;
class ColorGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class StagePreview;

// The inner page "奖项字体设置": title, caption font and photo frame of the
// draw screen (designed controls; start-up fills them from ztb).
class FontPage : public QWidget, public EditedPage {
    Q_OBJECT
public:
    explicit FontPage(SetupContext& context, QWidget* parent = nullptr);

    void setFontNames(const QStringList& names);
    // Start-up fills the fields it names; the stretch option, the photo
    // background and the preview label stay as they are.
    void showStartupAppearance(const std::optional<Look>& look);

    QComboBox* sizeBox() const { return ComboBox3; }
    QComboBox* fontBox() const { return ComboBox4; }
    ColorGrid* colours() const { return ColorGrid1; }
    QLineEdit* titleField() const { return Edit18; }
    QLabel* preview() const { return lys; }
    StagePreview* stage() const { return m_stage; }

    void loadPage();          // the inner page was entered
    void SpeedButton9Click(); // 保存设置
    void BitBtn19Click();     // 恢复默认值 of the title
    void BitBtn20Click();     // 恢复默认值 of the photo frame
    void BitBtn22Click();     // 照片背景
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
    QLabel* m_sizeNote = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    ColorGrid* ColorGrid1 = nullptr;
    QLabel* lys = nullptr;
    QLineEdit* Edit18 = nullptr;
    QLineEdit* Edit19 = nullptr;
    QLineEdit* Edit20 = nullptr;
    QLineEdit* Edit17 = nullptr;
    QLineEdit* Edit21 = nullptr;
    QLineEdit* Edit22 = nullptr;
    QLineEdit* Edit23 = nullptr;
    QLineEdit* Edit24 = nullptr;
    QRadioButton* rbb1 = nullptr;
    QRadioButton* rbb2 = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    QPushButton* BitBtn19 = nullptr;
    QPushButton* BitBtn20 = nullptr;
    QPushButton* BitBtn22 = nullptr;
};
