#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The name dialog "输入姓名" shown after each photo is taken. Neither button
// cancels the photo: "返回" only leaves the name empty.
class TFormxmsz : public QDialog {
    Q_OBJECT
public:
    explicit TFormxmsz(QWidget* parent = nullptr);

    QString EnteredName; // read by the photo step after the dialog closes

    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
};
