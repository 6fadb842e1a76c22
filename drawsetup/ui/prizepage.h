#pragma once

#include "drawsetup/core/prizesettings.h"
#include "drawsetup/ui/editedpage.h"

#include <QWidget>

struct SetupContext;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QTableWidget;

// The inner page "奖项设置": the prizes in drawing order. The handlers read
// the fields, let PrizeSettings change list and tables, and show the outcome.
class PrizePage : public QWidget, public EditedPage {
    Q_OBJECT
public:
    PrizePage(SetupContext& context, QWidget* parent = nullptr);

    void loadPage(); // the inner page was entered
    void onListClicked();
    void onAddClicked();
    void onChangeClicked(); // the selected prize takes the fields, in place
    void onDeleteClicked();
    void onMoveUpClicked();
    void onMoveDownClicked();
    // A prize typed into the fields that is not in the list: saved by 新增,
    // or by 修改 when the fields were filled from a listed prize.
    bool hasUnsavedEdits() const override;
    bool saveEdits() override;

    QTableWidget* list() const { return m_prizeList; }
    QLineEdit* nameField() const { return m_nameEdit; }
    QLineEdit* countField() const { return m_countEdit; }
    QLineEdit* goodsField() const { return m_goodsEdit; }
    const PrizeSettings& prizes() const { return m_prizes; }

private:
    int selectedRow() const;
    void showList(int selectRow);
    void clearFields();
    PrizeEntry typedEntry() const;
    bool addTyped();
    bool changeRow(int row);
    void moveSelected(MoveDirection direction);

    SetupContext& m_ctx;
    PrizeSettings m_prizes;
    QTableWidget* m_prizeList = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_countEdit = nullptr;
    QLineEdit* m_goodsEdit = nullptr;
    QSpinBox* m_perPressBox = nullptr;
    int m_editedRow = -1; // the listed prize the fields were filled from
    QPushButton* m_addButton = nullptr;
    QPushButton* m_changeButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_moveUpButton = nullptr;
    QPushButton* m_moveDownButton = nullptr;
};
