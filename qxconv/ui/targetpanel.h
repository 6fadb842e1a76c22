#pragma once

#include "qxconv/core/targetchoices.h"

#include <QGroupBox>

class PreviewView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class RadioGroup;

// The target side of the converter window ("目标图片（转换后图片）"): output
// folder, type, colour, size, filter, compression, brightness and contrast.
class TargetPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TargetPanel(QWidget* parent = nullptr);

    Qxconv::TargetChoices choices() const;

    QLineEdit* outputFolderEdit;
    QPushButton* browseButton;
    QComboBox* outputTypeCombo;
    QComboBox* outputColorCombo;
    PreviewView* targetPreview;
    QSpinBox* widthSpin;
    QSpinBox* heightSpin;
    QSlider* sizeStepSlider;
    QCheckBox* resizeOutputCheck;
    QCheckBox* keepAspectCheck;
    QCheckBox* rotate90Check;
    QCheckBox* ditherCheck;
    QCheckBox* quantizeCheck;
    QComboBox* filterCombo;
    QComboBox* tiffCompressionCombo;
    QComboBox* pngCompressionCombo;
    QComboBox* jpegQualityCombo;
    RadioGroup* brightnessGroup;
    RadioGroup* contrastGroup;
    QSpinBox* amountSpin; // the brightness or contrast amount
    QCheckBox* saveLogCheck;

private:
    QWidget* makeSizeBox();
    QWidget* makeFilterBox();
    QWidget* makeCompressionBox();
    QWidget* makeToneBox();
};
