#pragma once

#include "drawsetup/core/prizesettings.h"
#include "drawsetup/ui/editedpage.h"

#include <QWidget>

struct SetupContext;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The inner page "奖项设置": the prizes in drawing order. The handlers read
// the fields, let PrizeSettings change list and tables, and show the outcome.
class PrizePage : public QWidget, public EditedPage {
    Q_OBJECT
public:
    PrizePage(SetupContext& context, QWidget* parent = nullptr);

    void loadPage(); // the inner page was entered
    void list1Click();
    void SpeedButton16Click(); // 新增
    void SpeedButton17Click(); // 删除
    void SpeedButton18Click(); // 上移
    void SpeedButton19Click(); // 下移
    // A prize typed into the fields that is not in the list: saved by 新增.
    bool hasUnsavedEdits() const override;
    bool saveEdits() override;

    QTableWidget* list() const { return list1; }
    QLineEdit* nameField() const { return Edit12; }
    QLineEdit* countField() const { return Edit13; }
    QLineEdit* goodsField() const { return Edit16; }
    const PrizeSettings& prizes() const { return m_prizes; }

private:
    int selectedRow() const;
    void showList(int selectRow);
    void clearFields();
    void moveSelected(MoveDirection direction);

    SetupContext& m_ctx;
    PrizeSettings m_prizes;
    QTableWidget* list1 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QLineEdit* Edit16 = nullptr;
    QPushButton* SpeedButton16 = nullptr;
    QPushButton* SpeedButton17 = nullptr;
    QPushButton* SpeedButton18 = nullptr;
    QPushButton* SpeedButton19 = nullptr;
};
