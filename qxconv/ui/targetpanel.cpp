#include "qxconv/ui/targetpanel.h"

#include "qxconv/ui/previewview.h"
#include "qxconv/ui/radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QComboBox* makeList(const QStringList& items, int current, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->addItems(items);
    list->setCurrentIndex(current);
    return list;
}

QSpinBox* makeNumber(int min, int max, int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(min, max);
    box->setValue(value);
    box->setGroupSeparatorShown(false);
    return box;
}

} // namespace

TargetPanel::TargetPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("目标图片（转换后图片）"), parent) {
    edtOutputFolder = new QLineEdit(this);
    edtOutputFolder->setToolTip(QStringLiteral("转换后图片存放目录"));
    btnBrowse = new QPushButton(QStringLiteral("存放目录选择"), this);
    btnBrowse->setToolTip(QStringLiteral("选择存放目录"));
    cmbOutputTypeFilter = makeList(Qxconv::outputTypeItems(), Qxconv::kDefaultOutputType, this);
    cmbOutputTypeFilter->setToolTip(QStringLiteral("转换后文件类型"));
    cmbOutputColor = makeList(Qxconv::outputColorItems(), 5, this);
    cmbOutputColor->setToolTip(QStringLiteral("转换后图片颜色"));
    DestImageEnView = new PreviewView(QSize(90, 90), this);
    DestImageEnView->setToolTip(QStringLiteral("转换后图片"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtOutputFolder, 1);
    folderRow->addWidget(btnBrowse);
    auto* kinds = new QFormLayout;
    kinds->addRow(QStringLiteral("类型："), cmbOutputTypeFilter);
    kinds->addRow(QStringLiteral("颜色:"), cmbOutputColor);
    auto* kindRow = new QHBoxLayout;
    kindRow->addLayout(kinds, 1);
    kindRow->addWidget(DestImageEnView);

    cbSaveLogFile = new QCheckBox(QStringLiteral("保留转换脚本"), this);
    cbSaveLogFile->setChecked(true);
    cbSaveLogFile->hide(); // the log file is always kept

    auto* grid = new QGridLayout;
    grid->addWidget(makeSizeBox(), 0, 0);
    grid->addWidget(makeFilterBox(), 0, 1);
    grid->addWidget(makeCompressionBox(), 1, 0);
    grid->addWidget(makeToneBox(), 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("转换后图片存放目录"), this));
    layout->addLayout(folderRow);
    layout->addLayout(kindRow);
    layout->addLayout(grid);
    layout->addStretch();
}

QWidget* TargetPanel::makeSizeBox() {
    auto* box = new QGroupBox(QStringLiteral("尺寸大小"), this);
    box->setObjectName(QStringLiteral("GroupBox3"));
    box->setToolTip(QStringLiteral("转换后图片尺寸"));
    edtWidth = makeNumber(1, 8000, 360, box);
    edtWidth->setToolTip(QStringLiteral("转换后图片的长"));
    edtHeight = makeNumber(1, 8000, 480, box);
    edtHeight->setToolTip(QStringLiteral("转换后图片的高"));
    for (QSpinBox* b : {edtWidth, edtHeight})
        b->setSingleStep(10);
    TrackBar2 = new QSlider(Qt::Horizontal, box);
    TrackBar2->setRange(1, 100);
    TrackBar2->setValue(10);
    TrackBar2->setToolTip(QStringLiteral("长、高每次增减的数值"));
    cbResizeOutput = new QCheckBox(QStringLiteral("按上面设置大小输出文件"), box);
    cbResizeOutput->setChecked(true);
    cbResizeOutput->setToolTip(QStringLiteral("按设置大小输出文件"));
    cbAspectRatio = new QCheckBox(QStringLiteral("按比例缩放"), box);
    cbAspectRatio->setChecked(true);
    cbAspectRatio->setToolTip(QStringLiteral("保持长宽比例"));
    cbRotate90 = new QCheckBox(QStringLiteral("旋转90度"), box);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("长:"), edtWidth);
    form->addRow(QStringLiteral("高:"), edtHeight);
    form->addRow(TrackBar2);
    form->addRow(cbResizeOutput);
    form->addRow(cbAspectRatio);
    form->addRow(cbRotate90);
    return box;
}

QWidget* TargetPanel::makeFilterBox() {
    auto* box = new QGroupBox(QStringLiteral("过滤"), this);
    box->setObjectName(QStringLiteral("GroupBox6"));
    box->setToolTip(QStringLiteral("缩放时的过滤方式"));
    cbDither = new QCheckBox(QStringLiteral("抖动"), box);
    cbQuantize = new QCheckBox(QStringLiteral("量化"), box);
    for (QCheckBox* c : {cbDither, cbQuantize}) {
        c->setChecked(true);
        c->setToolTip(QStringLiteral("抖动"));
    }
    cmbFilter = makeList(Qxconv::filterItems(), 0, box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(cbDither);
    layout->addWidget(cbQuantize);
    layout->addWidget(cmbFilter);
    layout->addStretch();
    return box;
}

QWidget* TargetPanel::makeCompressionBox() {
    auto* box = new QGroupBox(QStringLiteral("压缩"), this);
    box->setObjectName(QStringLiteral("GroupBox8"));
    cmbTIFF_Compression =
        makeList(Qxconv::tiffCompressionItems(), Qxconv::kDefaultTiffCompression, box);
    cmbPNG_Compression =
        makeList(Qxconv::pngCompressionItems(), Qxconv::kDefaultPngCompression, box);
    cmbJPEG_Quality = makeList(Qxconv::jpegQualityItems(), Qxconv::kDefaultJpegQuality, box);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("压缩"), cmbTIFF_Compression);
    form->addRow(QStringLiteral("PNG 压缩"), cmbPNG_Compression);
    form->addRow(QStringLiteral("JPEG 质量"), cmbJPEG_Quality);
    return box;
}

QWidget* TargetPanel::makeToneBox() {
    auto* box = new QGroupBox(QStringLiteral("亮度/对比度"), this);
    box->setObjectName(QStringLiteral("GroupBox9"));
    BrightnessRadioGroup = new RadioGroup(
        QStringLiteral("亮度"),
        {QStringLiteral("增强"), QStringLiteral("减少"), QStringLiteral("不变")}, box);
    BrightnessRadioGroup->setItemIndex(2);
    ContrastRadioGroup = new RadioGroup(
        QStringLiteral("对比度"),
        {QStringLiteral("增加"), QStringLiteral("减少"), QStringLiteral("不变")}, box);
    ContrastRadioGroup->setItemIndex(2);
    Edit1 = makeNumber(0, 100, 50, box);
    Edit1->setSingleStep(10);
    auto* groups = new QHBoxLayout;
    groups->addWidget(BrightnessRadioGroup);
    groups->addWidget(ContrastRadioGroup);
    auto* amount = new QFormLayout;
    amount->addRow(QStringLiteral("亮度/对比度值"), Edit1);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(groups);
    layout->addLayout(amount);
    return box;
}

Qxconv::TargetChoices TargetPanel::choices() const {
    Qxconv::TargetChoices c;
    c.outputType = cmbOutputTypeFilter->currentIndex();
    c.outputColor = cmbOutputColor->currentIndex();
    c.tiffCompression = cmbTIFF_Compression->currentIndex();
    c.pngCompression = cmbPNG_Compression->currentIndex();
    c.jpegQuality = cmbJPEG_Quality->currentIndex();
    c.resize = cbResizeOutput->isChecked();
    c.filter = cmbFilter->currentIndex();
    c.width = edtWidth->text();
    c.height = edtHeight->text();
    c.rotate90 = cbRotate90->isChecked();
    c.brightness = BrightnessRadioGroup->itemIndex();
    c.contrast = ContrastRadioGroup->itemIndex();
    c.amount = Edit1->value();
    return c;
}
