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

    QLineEdit* edtOutputFolder;
    QPushButton* btnBrowse;
    QComboBox* cmbOutputTypeFilter;
    QComboBox* cmbOutputColor;
    PreviewView* DestImageEnView;
    QSpinBox* edtWidth;  // with its spin buttons (UpDown1)
    QSpinBox* edtHeight; // with its spin buttons (UpDown2)
    QSlider* TrackBar2;
    QCheckBox* cbResizeOutput;
    QCheckBox* cbAspectRatio;
    QCheckBox* cbRotate90;
    QCheckBox* cbDither;
    QCheckBox* cbQuantize;
    QComboBox* cmbFilter;
    QComboBox* cmbTIFF_Compression;
    QComboBox* cmbPNG_Compression;
    QComboBox* cmbJPEG_Quality;
    RadioGroup* BrightnessRadioGroup;
    RadioGroup* ContrastRadioGroup;
    QSpinBox* Edit1; // with its spin buttons (UpDownAmount)
    QCheckBox* cbSaveLogFile;

private:
    QWidget* makeSizeBox();
    QWidget* makeFilterBox();
    QWidget* makeCompressionBox();
    QWidget* makeToneBox();
};
