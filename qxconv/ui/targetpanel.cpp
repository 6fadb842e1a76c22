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
    outputFolderEdit = new QLineEdit(this);
    outputFolderEdit->setToolTip(QStringLiteral("转换后图片存放目录"));
    browseButton = new QPushButton(QStringLiteral("存放目录选择"), this);
    browseButton->setToolTip(QStringLiteral("选择存放目录"));
    outputTypeCombo = makeList(Qxconv::outputTypeItems(), Qxconv::kDefaultOutputType, this);
    outputTypeCombo->setToolTip(QStringLiteral("转换后文件类型"));
    outputColorCombo = makeList(Qxconv::outputColorItems(), 5, this);
    outputColorCombo->setToolTip(QStringLiteral("转换后图片颜色"));
    targetPreview = new PreviewView(QSize(90, 90), this);
    targetPreview->setToolTip(QStringLiteral("转换后图片"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(outputFolderEdit, 1);
    folderRow->addWidget(browseButton);
    auto* kinds = new QFormLayout;
    kinds->addRow(QStringLiteral("类型："), outputTypeCombo);
    kinds->addRow(QStringLiteral("颜色:"), outputColorCombo);
    auto* kindRow = new QHBoxLayout;
    kindRow->addLayout(kinds, 1);
    kindRow->addWidget(targetPreview);

    saveLogCheck = new QCheckBox(QStringLiteral("保留转换脚本"), this);
    saveLogCheck->setChecked(true);
    saveLogCheck->hide(); // the log file is always kept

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
    box->setObjectName(QStringLiteral("sizeBox"));
    box->setToolTip(QStringLiteral("转换后图片尺寸"));
    widthSpin = makeNumber(1, 8000, 360, box);
    widthSpin->setToolTip(QStringLiteral("转换后图片的长"));
    heightSpin = makeNumber(1, 8000, 480, box);
    heightSpin->setToolTip(QStringLiteral("转换后图片的高"));
    for (QSpinBox* b : {widthSpin, heightSpin})
        b->setSingleStep(10);
    sizeStepSlider = new QSlider(Qt::Horizontal, box);
    sizeStepSlider->setRange(1, 100);
    sizeStepSlider->setValue(10);
    sizeStepSlider->setToolTip(QStringLiteral("长、高每次增减的数值"));
    resizeOutputCheck = new QCheckBox(QStringLiteral("按上面设置大小输出文件"), box);
    resizeOutputCheck->setChecked(true);
    resizeOutputCheck->setToolTip(QStringLiteral("按设置大小输出文件"));
    keepAspectCheck = new QCheckBox(QStringLiteral("按比例缩放"), box);
    keepAspectCheck->setChecked(true);
    keepAspectCheck->setToolTip(QStringLiteral("保持长宽比例"));
    rotate90Check = new QCheckBox(QStringLiteral("旋转90度"), box);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("长:"), widthSpin);
    form->addRow(QStringLiteral("高:"), heightSpin);
    form->addRow(sizeStepSlider);
    form->addRow(resizeOutputCheck);
    form->addRow(keepAspectCheck);
    form->addRow(rotate90Check);
    return box;
}

QWidget* TargetPanel::makeFilterBox() {
    auto* box = new QGroupBox(QStringLiteral("过滤"), this);
    box->setObjectName(QStringLiteral("filterBox"));
    box->setToolTip(QStringLiteral("缩放时的过滤方式"));
    ditherCheck = new QCheckBox(QStringLiteral("抖动"), box);
    quantizeCheck = new QCheckBox(QStringLiteral("量化"), box);
    for (QCheckBox* c : {ditherCheck, quantizeCheck}) {
        c->setChecked(true);
        c->setToolTip(QStringLiteral("抖动"));
    }
    filterCombo = makeList(Qxconv::filterItems(), 0, box);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(ditherCheck);
    layout->addWidget(quantizeCheck);
    layout->addWidget(filterCombo);
    layout->addStretch();
    return box;
}

QWidget* TargetPanel::makeCompressionBox() {
    auto* box = new QGroupBox(QStringLiteral("压缩"), this);
    box->setObjectName(QStringLiteral("compressionBox"));
    tiffCompressionCombo =
        makeList(Qxconv::tiffCompressionItems(), Qxconv::kDefaultTiffCompression, box);
    pngCompressionCombo =
        makeList(Qxconv::pngCompressionItems(), Qxconv::kDefaultPngCompression, box);
    jpegQualityCombo = makeList(Qxconv::jpegQualityItems(), Qxconv::kDefaultJpegQuality, box);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("压缩"), tiffCompressionCombo);
    form->addRow(QStringLiteral("PNG 压缩"), pngCompressionCombo);
    form->addRow(QStringLiteral("JPEG 质量"), jpegQualityCombo);
    return box;
}

QWidget* TargetPanel::makeToneBox() {
    auto* box = new QGroupBox(QStringLiteral("亮度/对比度"), this);
    box->setObjectName(QStringLiteral("toneBox"));
    brightnessGroup = new RadioGroup(
        QStringLiteral("亮度"),
        {QStringLiteral("增强"), QStringLiteral("减少"), QStringLiteral("不变")}, box);
    brightnessGroup->setItemIndex(2);
    contrastGroup = new RadioGroup(
        QStringLiteral("对比度"),
        {QStringLiteral("增加"), QStringLiteral("减少"), QStringLiteral("不变")}, box);
    contrastGroup->setItemIndex(2);
    amountSpin = makeNumber(0, 100, 50, box);
    amountSpin->setSingleStep(10);
    auto* groups = new QHBoxLayout;
    groups->addWidget(brightnessGroup);
    groups->addWidget(contrastGroup);
    auto* amount = new QFormLayout;
    amount->addRow(QStringLiteral("亮度/对比度值"), amountSpin);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(groups);
    layout->addLayout(amount);
    return box;
}

Qxconv::TargetChoices TargetPanel::choices() const {
    Qxconv::TargetChoices c;
    c.outputType = outputTypeCombo->currentIndex();
    c.outputColor = outputColorCombo->currentIndex();
    c.tiffCompression = tiffCompressionCombo->currentIndex();
    c.pngCompression = pngCompressionCombo->currentIndex();
    c.jpegQuality = jpegQualityCombo->currentIndex();
    c.resize = resizeOutputCheck->isChecked();
    c.filter = filterCombo->currentIndex();
    c.width = widthSpin->text();
    c.height = heightSpin->text();
    c.rotate90 = rotate90Check->isChecked();
    c.brightness = brightnessGroup->itemIndex();
    c.contrast = contrastGroup->itemIndex();
    c.amount = amountSpin->value();
    return c;
}
