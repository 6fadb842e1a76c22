#include "capturepage.h"

#include "picturepreview.h"
#include "widgetkit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

CapturePage::CapturePage(QWidget* parent) : QWidget(parent) {
    ImageEnMView1 = new QListWidget(this);
    ImageEnMView1->setObjectName(QStringLiteral("ImageEnMView1"));
    ImageEnMView1->setViewMode(QListView::IconMode);
    ImageEnMView1->setFixedWidth(150);

    ImageEnView1 = new PicturePreview(this);
    ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
    ImageEnView1->setFixedSize(432, 433);

    auto* group = new QGroupBox(QStringLiteral("拍照参数设置"), this);
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ListBox1 = new QListWidget(group);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* sizeLabels = new QVBoxLayout;
    for (const char* t : {"照片", "像素", "选择"})
        sizeLabels->addWidget(label(group, QString::fromUtf8(t)));
    sizeLabels->addStretch();
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addLayout(sizeLabels);
    sizeRow->addWidget(ListBox1);
    auto* g = new QVBoxLayout(group);
    g->addWidget(label(group, QStringLiteral("视频源")));
    g->addWidget(ComboBox1);
    g->addLayout(sizeRow);
    g->addWidget(
        hint(group, QStringLiteral("提示：像素越高图像越清楚,像素大小和摄像头有关"), Qt::black));

    SpeedButton1 = button(this, "SpeedButton1", QStringLiteral("摄像"));
    SpeedButton1->setCheckable(true);
    Button1 = button(this, "Button1", QStringLiteral("拍照"));
    Button2 = button(this, "Button2", QStringLiteral("删除最后那张"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("ID排序"));
    BitBtn1->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(group);
    side->addWidget(SpeedButton1);
    side->addWidget(Button1);
    side->addWidget(Button2);
    side->addStretch();

    auto* centre = new QVBoxLayout;
    centre->addWidget(ImageEnView1);
    centre->addWidget(hint(this,
                           QStringLiteral("提示：如果不能拍照，请检查一下你的摄像头是否接好，或者"
                                          "关闭其它在用摄像头软件或退出本软件把摄像头\n"
                                          "USB接口换插一下,再开启！"),
                           Qt::blue, true));
    centre->addStretch();

    auto* row = new QHBoxLayout(this);
    row->addWidget(ImageEnMView1);
    row->addLayout(centre);
    row->addLayout(side, 1);
}

void CapturePage::refreshDevices() {
    // The device list and the capture itself arrive with the capture page's work.
}
