// Controls of the picture editor and their connections.
#include "drawsetup/editor/pictureview.h"
#include "drawsetup/editor/tpbj.h"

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

void TFormtpbj::buildControls() {
    setWindowTitle(QStringLiteral("图片编辑及处理"));
    setWindowState(windowState() | Qt::WindowMaximized);
    setSizeGripEnabled(true);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);

    ImageEnView1 = new PictureView(this);
    ImageEnView1->setSelectable(true);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor(250, 250, 250));
    gradient.setColorAt(1, QColor(150, 160, 175));
    ImageEnView1->setBackground(gradient);

    PageControl1 = new QTabWidget(this);
    PageControl1->setFixedWidth(240);
    PageControl1->addTab(buildBrightnessPage(), QStringLiteral("图片亮度调节"));
    PageControl1->addTab(buildQualityPage(), QStringLiteral("画质选择"));

    auto* right = new QVBoxLayout;
    right->addWidget(buildToolBar());
    right->addWidget(ImageEnView1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(right, 1);
    resize(1000, 700);
}

QWidget* TFormtpbj::buildToolBar() {
    auto* bar = new QWidget(this);
    BitBtn3 = toolButton(bar, QStyle::SP_ArrowBack, {}, QStringLiteral("返回上一步"));
    BitBtn4 = toolButton(bar, QStyle::SP_ArrowForward, {}, QStringLiteral("向下一步"));
    BitBtn5 = toolButton(bar, QStyle::SP_DialogSaveButton, QStringLiteral("保存"), {});
    BitBtn10 = toolButton(bar, QStyle::SP_DialogCancelButton, QStringLiteral("返回"), {});
    CheckBox_fit = new QCheckBox(QStringLiteral("自动比例"), bar);
    TrackBar_ImageEn_Zoom = new QSlider(Qt::Horizontal, bar);
    TrackBar_ImageEn_Zoom->setRange(0, 100);
    TrackBar_ImageEn_Zoom->setValue(50);
    TrackBar_ImageEn_Zoom->setFixedWidth(200);
    TrackBar_ImageEn_Zoom->setToolTip(QStringLiteral("移动滚动条可以调节图像比例"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn4),
                       static_cast<QWidget*>(BitBtn5), static_cast<QWidget*>(BitBtn10)})
        row->addWidget(w);
    row->addSpacing(20);
    row->addWidget(CheckBox_fit);
    row->addWidget(TrackBar_ImageEn_Zoom);
    row->addStretch(1);
    return bar;
}

QWidget* TFormtpbj::buildBrightnessPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);

    auto* balance = new QGroupBox(QStringLiteral("调亮度"), page);
    Button4 = new QPushButton(QStringLiteral("灰暗"), balance);
    Button5 = new QPushButton(QStringLiteral("变白"), balance);
    auto* balanceRow = new QHBoxLayout(balance);
    balanceRow->addWidget(Button4);
    balanceRow->addWidget(Button5);
    column->addWidget(balance);

    auto* saturation = new QGroupBox(QStringLiteral("饱和度调节"), page);
    Edit12 = numberBox(saturation, QStringLiteral("10"));
    Edit13 = numberBox(saturation, QStringLiteral("30"));
    Button10 = new QPushButton(QStringLiteral("开始调节"), saturation);
    auto* satForm = new QFormLayout(saturation);
    satForm->addRow(QStringLiteral("饱和度(0..100)"), Edit12);
    satForm->addRow(QStringLiteral("亮度(0..100)"), Edit13);
    satForm->addRow(Button10);
    column->addWidget(saturation);

    auto* clarity = new QGroupBox(QStringLiteral("清晰度"), page);
    Edit11 = numberBox(clarity, QStringLiteral("30"));
    Button11 = new QPushButton(QStringLiteral("开始调节"), clarity);
    auto* clarityForm = new QFormLayout(clarity);
    clarityForm->addRow(QStringLiteral("范围(0..100)"), Edit11);
    clarityForm->addRow(Button11);
    column->addWidget(clarity);

    auto* brightness = new QGroupBox(QStringLiteral("亮度调节"), page);
    TrackBar6 = new QSlider(Qt::Horizontal, brightness);
    TrackBar6->setRange(-255, 255);
    TrackBar6->setTickInterval(16);
    TrackBar6->setTickPosition(QSlider::TicksBelow);
    TrackBar2 = channelSlider(brightness);
    TrackBar3 = channelSlider(brightness);
    TrackBar4 = channelSlider(brightness);
    (new QVBoxLayout(brightness))->addWidget(TrackBar6);
    column->addWidget(brightness);

    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    column->addWidget(ProgressBar1);
    for (const char* hint : {"提示:区域选择:可以直接按下鼠", "标左键后拖动鼠标就可以了！"}) {
        auto* label = new QLabel(QString::fromUtf8(hint), page);
        label->setStyleSheet(QStringLiteral("color: red"));
        column->addWidget(label);
    }
    Button2 = new QPushButton(QStringLiteral("保存选中区域照片/剪切"), page);
    Button3 = new QPushButton(QStringLiteral("恢复照片"), page);
    column->addWidget(Button2);
    column->addWidget(Button3);
    column->addStretch(1);
    imgv7 = new PictureView(page);
    imgv7->setFixedSize(157, 161);
    imgv7->setAutoFit(true);
    imgv7->setSmooth(true);
    imgv7->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imgv7->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(imgv7, 0, Qt::AlignHCenter);
    return page;
}

QWidget* TFormtpbj::buildQualityPage() {
    auto* page = new QWidget;
    rb1 = new QRadioButton(QStringLiteral("普通画质"), page);
    rb2 = new QRadioButton(QStringLiteral("高清晰画质"), page);
    rb2->setToolTip(QStringLiteral("如果选择“高清晰画质”对图片处理速度有一定影响"));
    BitBtn9 = new QPushButton(QStringLiteral("刷新图片"), page);
    auto* column = new QVBoxLayout(page);
    column->addWidget(rb1);
    column->addWidget(rb2);
    column->addWidget(BitBtn9);
    column->addStretch(1);
    return page;
}

void TFormtpbj::connectControls() {
    connect(BitBtn3, &QToolButton::clicked, this, &TFormtpbj::BitBtn3Click);
    connect(BitBtn4, &QToolButton::clicked, this, &TFormtpbj::BitBtn4Click);
    connect(BitBtn5, &QToolButton::clicked, this, &TFormtpbj::BitBtn5Click);
    connect(BitBtn10, &QToolButton::clicked, this, &TFormtpbj::BitBtn10Click);
    connect(CheckBox_fit, &QCheckBox::clicked, this, &TFormtpbj::CheckBox_fitClick);
    connect(ImageEnView1, &PictureView::zoomChanged, this, &TFormtpbj::followFittedZoom);
    connect(TrackBar_ImageEn_Zoom, &QSlider::valueChanged, this,
            &TFormtpbj::TrackBar_ImageEn_ZoomChange);
    connect(Button4, &QPushButton::clicked, this, &TFormtpbj::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormtpbj::Button5Click);
    connect(Button10, &QPushButton::clicked, this, &TFormtpbj::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TFormtpbj::Button11Click);
    connect(TrackBar6, &QSlider::valueChanged, this, &TFormtpbj::TrackBar6Change);
    for (QSlider* channel : {TrackBar2, TrackBar3, TrackBar4})
        connect(channel, &QSlider::valueChanged, this, &TFormtpbj::TrackBar2Change);
    connect(ImageEnView1, &PictureView::pictureMouseMoved, this, &TFormtpbj::ImageEnView1MouseMove);
    connect(Button2, &QPushButton::clicked, this, &TFormtpbj::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormtpbj::Button3Click);
    connect(rb1, &QRadioButton::clicked, this, &TFormtpbj::rb1Click);
    connect(rb2, &QRadioButton::clicked, this, &TFormtpbj::rb2Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormtpbj::BitBtn9Click);
}
