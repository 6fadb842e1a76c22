// Controls of the picture editor and their connections.
#include "drawsetup/editor/pictureeditordialog.h"
#include "drawsetup/editor/pictureview.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toolButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& text,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

QLineEdit* numberBox(QWidget* parent, const QString& value) {
    auto* e = new QLineEdit(value, parent);
    e->setMaximumWidth(60);
    return e;
}

QSlider* channelSlider(QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(-255, 255);
    s->hide();
    return s;
}

} // namespace

void PictureEditorDialog::buildControls() {
    setWindowTitle(QStringLiteral("图片编辑及处理"));
    setWindowState(windowState() | Qt::WindowMaximized);
    setSizeGripEnabled(true);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);

    pictureView = new PictureView(this);
    pictureView->setSelectable(true);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor(250, 250, 250));
    gradient.setColorAt(1, QColor(150, 160, 175));
    pictureView->setBackground(gradient);

    toolPages = new QTabWidget(this);
    toolPages->setFixedWidth(240);
    toolPages->addTab(buildBrightnessPage(), QStringLiteral("图片亮度调节"));
    toolPages->addTab(buildQualityPage(), QStringLiteral("画质选择"));

    auto* right = new QVBoxLayout;
    right->addWidget(buildToolBar());
    right->addWidget(pictureView, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(toolPages);
    layout->addLayout(right, 1);
    resize(1000, 700);
}

QWidget* PictureEditorDialog::buildToolBar() {
    auto* bar = new QWidget(this);
    undoButton = toolButton(bar, QStyle::SP_ArrowBack, {}, QStringLiteral("返回上一步"));
    redoButton = toolButton(bar, QStyle::SP_ArrowForward, {}, QStringLiteral("向下一步"));
    saveButton = toolButton(bar, QStyle::SP_DialogSaveButton, QStringLiteral("保存"), {});
    backButton = toolButton(bar, QStyle::SP_DialogCancelButton, QStringLiteral("返回"), {});
    autoFitCheckBox = new QCheckBox(QStringLiteral("自动比例"), bar);
    zoomSlider = new QSlider(Qt::Horizontal, bar);
    zoomSlider->setRange(0, 100);
    zoomSlider->setValue(50);
    zoomSlider->setFixedWidth(200);
    zoomSlider->setToolTip(QStringLiteral("移动滚动条可以调节图像比例"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(undoButton), static_cast<QWidget*>(redoButton),
                       static_cast<QWidget*>(saveButton), static_cast<QWidget*>(backButton)})
        row->addWidget(w);
    row->addSpacing(20);
    row->addWidget(autoFitCheckBox);
    row->addWidget(zoomSlider);
    row->addStretch(1);
    return bar;
}

QWidget* PictureEditorDialog::buildBrightnessPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    auto* balance = new QGroupBox(QStringLiteral("调亮度"), page);
    grayWorldButton = new QPushButton(QStringLiteral("灰暗"), balance);
    autoWhiteButton = new QPushButton(QStringLiteral("变白"), balance);
    auto* balanceRow = new QHBoxLayout(balance);
    balanceRow->addWidget(grayWorldButton);
    balanceRow->addWidget(autoWhiteButton);
    column->addWidget(balance);

    auto* saturation = new QGroupBox(QStringLiteral("饱和度调节"), page);
    saturationEdit = numberBox(saturation, QStringLiteral("10"));
    brightnessEdit = numberBox(saturation, QStringLiteral("30"));
    saturationButton = new QPushButton(QStringLiteral("开始调节"), saturation);
    auto* satForm = new QFormLayout(saturation);
    satForm->addRow(QStringLiteral("饱和度(0..100)"), saturationEdit);
    satForm->addRow(QStringLiteral("亮度(0..100)"), brightnessEdit);
    satForm->addRow(saturationButton);
    column->addWidget(saturation);

    auto* clarity = new QGroupBox(QStringLiteral("清晰度"), page);
    clarityEdit = numberBox(clarity, QStringLiteral("30"));
    clarityButton = new QPushButton(QStringLiteral("开始调节"), clarity);
    auto* clarityForm = new QFormLayout(clarity);
    clarityForm->addRow(QStringLiteral("范围(0..100)"), clarityEdit);
    clarityForm->addRow(clarityButton);
    column->addWidget(clarity);

    auto* brightness = new QGroupBox(QStringLiteral("亮度调节"), page);
    displayBrightnessSlider = new QSlider(Qt::Horizontal, brightness);
    displayBrightnessSlider->setRange(-255, 255);
    displayBrightnessSlider->setTickInterval(16);
    displayBrightnessSlider->setTickPosition(QSlider::TicksBelow);
    redOffsetSlider = channelSlider(brightness);
    greenOffsetSlider = channelSlider(brightness);
    blueOffsetSlider = channelSlider(brightness);
    (new QVBoxLayout(brightness))->addWidget(displayBrightnessSlider);
    column->addWidget(brightness);

    progressBar = new QProgressBar(page);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    column->addWidget(progressBar);
    for (const char* hint : {"提示:区域选择:可以直接按下鼠", "标左键后拖动鼠标就可以了！"}) {
        auto* label = new QLabel(QString::fromUtf8(hint), page);
        label->setStyleSheet(QStringLiteral("color: red"));
        column->addWidget(label);
    }
    cutOutButton = new QPushButton(QStringLiteral("保存选中区域照片/剪切"), page);
    restoreButton = new QPushButton(QStringLiteral("恢复照片"), page);
    column->addWidget(cutOutButton);
    column->addWidget(restoreButton);
    column->addStretch(1);
    cutOutPreview = new PictureView(page);
    cutOutPreview->setFixedSize(157, 161);
    cutOutPreview->setAutoFit(true);
    cutOutPreview->setSmooth(true);
    cutOutPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cutOutPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(cutOutPreview, 0, Qt::AlignHCenter);
    return page;
}

QWidget* PictureEditorDialog::buildQualityPage() {
    auto* page = new QWidget;
    normalQualityRadio = new QRadioButton(QStringLiteral("普通画质"), page);
    highQualityRadio = new QRadioButton(QStringLiteral("高清晰画质"), page);
    highQualityRadio->setToolTip(QStringLiteral("如果选择“高清晰画质”对图片处理速度有一定影响"));
    reloadButton = new QPushButton(QStringLiteral("刷新图片"), page);
    auto* column = new QVBoxLayout(page);
    column->addWidget(normalQualityRadio);
    column->addWidget(highQualityRadio);
    column->addWidget(reloadButton);
    column->addStretch(1);
    return page;
}

void PictureEditorDialog::connectControls() {
    connect(undoButton, &QToolButton::clicked, this, &PictureEditorDialog::onUndoClicked);
    connect(redoButton, &QToolButton::clicked, this, &PictureEditorDialog::onRedoClicked);
    connect(saveButton, &QToolButton::clicked, this, &PictureEditorDialog::onSaveClicked);
    connect(backButton, &QToolButton::clicked, this, &PictureEditorDialog::onBackClicked);
    connect(autoFitCheckBox, &QCheckBox::clicked, this, &PictureEditorDialog::onAutoFitClicked);
    connect(pictureView, &PictureView::zoomChanged, this, &PictureEditorDialog::followFittedZoom);
    connect(zoomSlider, &QSlider::valueChanged, this, &PictureEditorDialog::onZoomChanged);
    connect(grayWorldButton, &QPushButton::clicked, this, &PictureEditorDialog::onGrayWorldClicked);
    connect(autoWhiteButton, &QPushButton::clicked, this, &PictureEditorDialog::onAutoWhiteClicked);
    connect(saturationButton, &QPushButton::clicked, this,
            &PictureEditorDialog::onSaturationClicked);
    connect(clarityButton, &QPushButton::clicked, this, &PictureEditorDialog::onClarityClicked);
    connect(displayBrightnessSlider, &QSlider::valueChanged, this,
            &PictureEditorDialog::onDisplayBrightnessChanged);
    for (QSlider* channel : {redOffsetSlider, greenOffsetSlider, blueOffsetSlider})
        connect(channel, &QSlider::valueChanged, this,
                &PictureEditorDialog::onChannelOffsetChanged);
    connect(pictureView, &PictureView::pictureMouseMoved, this,
            &PictureEditorDialog::onPictureMouseMoved);
    connect(cutOutButton, &QPushButton::clicked, this, &PictureEditorDialog::onCutOutClicked);
    connect(restoreButton, &QPushButton::clicked, this, &PictureEditorDialog::onRestoreClicked);
    connect(normalQualityRadio, &QRadioButton::clicked, this,
            &PictureEditorDialog::onNormalQualityClicked);
    connect(highQualityRadio, &QRadioButton::clicked, this,
            &PictureEditorDialog::onHighQualityClicked);
    connect(reloadButton, &QPushButton::clicked, this, &PictureEditorDialog::onReloadClicked);
}
