#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The name dialog "输入姓名" shown after each photo is taken. Neither button
// cancels the photo: "返回" only leaves the name empty.
class NameEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit NameEntryDialog(QWidget* parent = nullptr);

    QString enteredName; // read by the photo step after the dialog closes

    QLineEdit* nameEdit = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* backButton = nullptr;

    void startEntry(); // on every show: an empty name, the cursor in the field
    void onOkClicked();
    void onBackClicked();

protected:
    void showEvent(QShowEvent* event) override;
};
