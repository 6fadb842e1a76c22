#include "fontpage.h"

#include "colorgrid.h"
#include "keyfilter.h"
#include "widgetkit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

QLineEdit* positionField(QWidget* parent, const char* name, const QString& text) {
    QLineEdit* e = edit(parent, name, text);
    NumberKeyFilter::install(e, {/*beep*/ false, /*minus*/ true, nullptr});
    return e;
}

} // namespace

FontPage::FontPage(QWidget* parent) : QWidget(parent) {
    auto* fontBox = new QGroupBox(QStringLiteral("奖项字体设置"), this);
    ComboBox3 = new QComboBox(fontBox);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    ComboBox3->setCompleter(nullptr);
    ComboBox3->setMaxVisibleItems(20);
    for (int s = 10; s <= 53; ++s)
        ComboBox3->addItem(QString::number(s));
    for (int s : {60, 61, 62, 70, 71})
        ComboBox3->addItem(QString::number(s));
    ComboBox3->setCurrentText(QStringLiteral("40"));
    ComboBox4 = new QComboBox(fontBox);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->setEditable(true);
    ComboBox4->setCompleter(nullptr);
    ComboBox4->setMaxVisibleItems(22);
    ComboBox4->addItems(
        {QStringLiteral("仿宋_GB2312"), QStringLiteral("黑体"), QStringLiteral("宋体")});
    ComboBox4->setCurrentText(QStringLiteral("黑体"));
    ColorGrid1 = new ColorGrid(fontBox);
    ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
    lys = new QLabel(QStringLiteral("测试字样式！"), fontBox);
    lys->setObjectName(QStringLiteral("lys"));
    lys->setAlignment(Qt::AlignCenter);
    auto* f = new QFormLayout(fontBox);
    f->addRow(QStringLiteral("字体大小"), ComboBox3);
    f->addRow(QStringLiteral("字体类型"), ComboBox4);
    f->addRow(QStringLiteral("字体颜色"), ColorGrid1);
    f->addRow(lys);

    auto* titleBox = new QGroupBox(QStringLiteral("抽奖界面标题设置"), this);
    Edit18 = edit(titleBox, "Edit18", QStringLiteral("Tavro软件公司年终大会抽奖活动"));
    Edit19 = positionField(titleBox, "Edit19", QStringLiteral("144"));
    Edit20 = positionField(titleBox, "Edit20", QStringLiteral("15"));
    auto* t = new QFormLayout(titleBox);
    t->addRow(QStringLiteral("抽奖界面标题"), Edit18);
    t->addRow(QStringLiteral("左边距(X)"), Edit19);
    t->addRow(QStringLiteral("上边距(Y)"), Edit20);
    t->addRow(button(titleBox, "BitBtn19", QStringLiteral("恢复默认值")));

    auto* photoBox = new QGroupBox(QStringLiteral("抽奖界面照片位置设置"), this);
    Edit17 = positionField(photoBox, "Edit17", QStringLiteral("130"));
    Edit21 = positionField(photoBox, "Edit21", QStringLiteral("100"));
    Edit22 = positionField(photoBox, "Edit22", QStringLiteral("791"));
    Edit23 = positionField(photoBox, "Edit23", QStringLiteral("513"));
    auto* p = new QFormLayout(photoBox);
    p->addRow(QStringLiteral("照片左边距(X)"), Edit17);
    p->addRow(QStringLiteral("照片上边距(Y)"), Edit21);
    p->addRow(QStringLiteral("照片长度"), Edit22);
    p->addRow(QStringLiteral("照片高度"), Edit23);
    p->addRow(button(photoBox, "BitBtn20", QStringLiteral("恢复默认值")));

    auto* stretchBox = new QGroupBox(QStringLiteral("照片是否拉升"), this);
    rbb1 = new QRadioButton(QStringLiteral("是"), stretchBox);
    rbb1->setObjectName(QStringLiteral("rbb1"));
    rbb1->setChecked(true);
    rbb2 = new QRadioButton(QStringLiteral("否"), stretchBox);
    rbb2->setObjectName(QStringLiteral("rbb2"));
    auto* s = new QHBoxLayout(stretchBox);
    s->addWidget(rbb1);
    s->addWidget(rbb2);

    auto* backBox = new QGroupBox(QStringLiteral("抽奖界面照片背景图片所在目录"), this);
    Edit24 = edit(backBox, "Edit24");
    auto* b = new QHBoxLayout(backBox);
    b->addWidget(Edit24, 1);
    b->addWidget(button(backBox, "BitBtn22", QStringLiteral("照片背景")));

    auto* left = new QVBoxLayout;
    left->addWidget(fontBox);
    left->addWidget(stretchBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(titleBox);
    right->addWidget(photoBox);
    right->addWidget(backBox);
    right->addWidget(button(this, "SpeedButton9", QStringLiteral("保存设置")), 0, Qt::AlignRight);
    right->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addLayout(right, 1);
}

void FontPage::setFontNames(const QStringList& names) {
    const QString current = ComboBox4->currentText();
    ComboBox4->clear();
    ComboBox4->addItems(names);
    ComboBox4->setCurrentText(current);
}

void FontPage::showStartupAppearance(const SetupData::Appearance& a) {
    ComboBox3->setCurrentText(a.ztdx);
    ComboBox4->setCurrentText(a.ztlx);
    ColorGrid1->setForegroundIndex(a.ztys);
    Edit18->setText(a.btmc);
    Edit19->setText(a.leftr);
    Edit20->setText(a.topr);
    Edit17->setText(a.zpleft);
    Edit21->setText(a.zptop);
    Edit22->setText(a.zpcd);
    Edit23->setText(a.zpkd);
}
