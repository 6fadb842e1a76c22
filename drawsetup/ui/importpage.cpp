#include "importpage.h"

#include "dbhouse.h"
#include "launcher.h"
#include "querymodel.h"
#include "rostergrid.h"
#include "setupcontext.h"
#include "setupdata.h"
#include "widgetkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

ImportPage::ImportPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    SpeedButton8 = button(this, "SpeedButton8", QStringLiteral("批量导入照片"));
    pg1 = new QProgressBar(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    pg1->setFixedSize(121, 16);
    pg1->setRange(0, 100);
    pg1->setValue(0);
    pg1->setTextVisible(false);
    Label31 = new QLabel(QStringLiteral("..."), this);
    Label31->setObjectName(QStringLiteral("Label31"));
    SpeedButton24 = button(this, "SpeedButton24", QStringLiteral("导入照片之前批量转换"));

    auto* progress = new QVBoxLayout;
    progress->addWidget(pg1);
    progress->addWidget(Label31);
    auto* hints = new QVBoxLayout;
    hints->addWidget(hint(this, QStringLiteral("提示:转换好照片后再点“导入照片”按钮"), Qt::red));
    hints->addWidget(hint(this,
                          QStringLiteral("选择刚才转换后的照片存放目录导入照片。点击批量导入照片"
                                         "按钮后按CTRL+A全选中照片！"),
                          Qt::red));
    auto* bar = new QHBoxLayout;
    bar->addWidget(SpeedButton8);
    bar->addLayout(progress);
    bar->addWidget(SpeedButton24);
    bar->addLayout(hints, 1);

    DBGrid2 = new RosterGrid(context.roster,
                             {{QStringLiteral("tpid"), QStringLiteral("序号"), 37},
                              {QStringLiteral("xm"), QStringLiteral("姓名"), 89},
                              {QStringLiteral("pzpath"), QStringLiteral("图片保存位置"), 202}},
                             this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setFixedWidth(385);
    DBGrid2->setToolTip(QStringLiteral("双击可以放大预览照片！"));
    ImageEnMView2 = new QListWidget(this);
    ImageEnMView2->setObjectName(QStringLiteral("ImageEnMView2"));
    ImageEnMView2->setViewMode(QListView::IconMode);
    ImageEnMView2->setIconSize(QSize(150, 150));
    ImageEnMView2->setResizeMode(QListView::Adjust);

    auto* left = new QVBoxLayout;
    left->addWidget(hint(this, QStringLiteral("提示：双击下面网格可以放大预览照片！"), Qt::red));
    left->addWidget(DBGrid2, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(ImageEnMView2, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addLayout(body, 1);

    connect(SpeedButton24, &QPushButton::clicked, this, &ImportPage::SpeedButton24Click);
}

void ImportPage::refreshThumbnails() {
    SetupData::OpenRoster(m_ctx.db);
    m_ctx.roster->reload(m_ctx.db.pzcx);
}

void ImportPage::SpeedButton24Click() {
    Launcher::LaunchProgram(m_ctx.installDir, Launcher::kConverter);
}
