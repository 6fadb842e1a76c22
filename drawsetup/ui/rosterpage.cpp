#include "rosterpage.h"

#include "picturepreview.h"
#include "programformats.h"
#include "rostergrid.h"
#include "setupcontext.h"
#include "widgetkit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

RosterPage::RosterPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    DBGrid1 = new RosterGrid(context.roster,
                             {{QStringLiteral("tpid"), QStringLiteral("序号"), 51},
                              {QStringLiteral("xm"), QStringLiteral("姓名"), 98},
                              {QStringLiteral("pzpath"), QStringLiteral("图片保存位置"), 314}},
                             this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("双击修改姓名"));
    imageev2 = new PicturePreview(this);
    imageev2->setObjectName(QStringLiteral("imageev2"));
    imageev2->setMinimumSize(300, 300);

    auto* box = new QGroupBox(QStringLiteral("查询条件"), this);
    Edit1 = edit(box, "Edit1");
    Edit2 = edit(box, "Edit2");
    Edit5 = edit(box, "Edit5");
    BitBtn16 = button(box, "BitBtn16", QStringLiteral(">>>"));
    BitBtn17 = button(box, "BitBtn17", QStringLiteral(">>>"));
    for (QPushButton* b : {BitBtn16, BitBtn17}) {
        b->setFixedWidth(32);
        b->hide();
    }
    auto* g = new QGridLayout(box);
    g->addWidget(label(box, QStringLiteral("姓名")), 0, 0);
    g->addWidget(Edit1, 0, 1, 1, 2);
    g->addWidget(label(box, QStringLiteral("拍照日期从")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(BitBtn16, 1, 2);
    g->addWidget(label(box, QStringLiteral("到")), 2, 0);
    g->addWidget(Edit5, 2, 1);
    g->addWidget(BitBtn17, 2, 2);

    auto* buttons = new QGridLayout;
    buttons->addWidget(button(this, "SpeedButton3", QStringLiteral("查询")), 0, 0);
    buttons->addWidget(button(this, "SpeedButton4", QStringLiteral("查询所有数据")), 0, 1);
    buttons->addWidget(button(this, "SpeedButton5", QStringLiteral("照片编辑")), 1, 0);
    buttons->addWidget(button(this, "SpeedButton6", QStringLiteral("删除一张照片")), 1, 1);
    buttons->addWidget(button(this, "SpeedButton7", QStringLiteral("清除所有照片")), 2, 0);
    buttons->addWidget(button(this, "SpeedButton22", QStringLiteral("修改姓名")), 2, 1);
    editiid = edit(this, "editiid");
    editiid->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(imageev2, 1);
    side->addWidget(box);
    side->addLayout(buttons);

    auto* row = new QHBoxLayout(this);
    row->addWidget(DBGrid1, 1);
    row->addLayout(side);
}

void RosterPage::presetSearch(const QDate& today) {
    Edit1->clear();
    Edit2->setText(ProgramFormats::dateText(today.addDays(-30)));
    Edit5->setText(ProgramFormats::dateText(today));
}
