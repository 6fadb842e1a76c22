#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SetupState;

// The import's conversion choice "转换提示": a fixed size, a custom size, or
// no conversion at all; a converted picture fits inside the size unless it
// is to fill it (cutting off what sticks out).
class TFormysts : public QDialog {
    Q_OBJECT
public:
    explicit TFormysts(QWidget* parent = nullptr);

    QRadioButton* rb2 = nullptr; // 640 x 480
    QRadioButton* rb3 = nullptr; // 320 x 240
    QRadioButton* rb4 = nullptr; // custom: Edit1 x Edit2
    QRadioButton* rb5 = nullptr; // no conversion
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* cbFill = nullptr; // fill the size and cut, instead of fitting inside it
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

    bool converts() const;
    bool fills() const;
    // Puts the chosen size into convertWidth and convertHeight; an empty
    // custom field is first set to 640 (width) or 480 (height).
    void applyChoice(SetupState& state);
};
