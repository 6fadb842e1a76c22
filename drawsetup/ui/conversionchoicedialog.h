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
class ConversionChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConversionChoiceDialog(QWidget* parent = nullptr);

    QRadioButton* size640Radio = nullptr;    // 640 x 480
    QRadioButton* size320Radio = nullptr;    // 320 x 240
    QRadioButton* customSizeRadio = nullptr; // customWidthEdit x customHeightEdit
    QRadioButton* noConversionRadio = nullptr;
    QLineEdit* customWidthEdit = nullptr;
    QLineEdit* customHeightEdit = nullptr;
    QCheckBox* fillCheckBox = nullptr; // fill the size and cut, instead of fitting inside it
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

    bool converts() const;
    bool fills() const;
    // Puts the chosen size into convertWidth and convertHeight; an empty
    // custom field is first set to 640 (width) or 480 (height).
    void applyChoice(SetupState& state);
};
