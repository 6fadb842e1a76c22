#include "drawsetup/ui/ysts.h"

#include "drawsetup/core/setupstate.h"
#include "drawsetup/ui/keyfilter.h"
#include "drawsetup/ui/widgetkit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

} // namespace

TFormysts::TFormysts(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Formysts"));
    setWindowTitle(QStringLiteral("转换提示"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(448, 250);
    auto* group = new QGroupBox(this);
    rb2 = radio(group, "rb2", QStringLiteral("转换像素成：640*480"));
    rb3 = radio(group, "rb3", QStringLiteral("转换像素成：320*240"));
    rb4 = radio(group, "rb4", QStringLiteral("自定义像素规格："));
    rb5 = radio(group, "rb5", QStringLiteral("不转换，直接导入"));
    rb2->setChecked(true);
    Edit1 = edit(group, "Edit1", QStringLiteral("800"));
    Edit2 = edit(group, "Edit2", QStringLiteral("600"));
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setFixedWidth(60);
        NumberKeyFilter::install(e, {false, false, nullptr});
    }
    auto* g = new QGridLayout(group);
    g->addWidget(rb2, 0, 0, 1, 4);
    g->addWidget(rb3, 1, 0, 1, 4);
    g->addWidget(rb4, 2, 0);
    g->addWidget(Edit1, 2, 1);
    g->addWidget(label(group, QStringLiteral("*")), 2, 2);
    g->addWidget(Edit2, 2, 3);
    g->addWidget(rb5, 3, 0, 1, 4);
    cbFill = new QCheckBox(QStringLiteral("铺满所选尺寸（裁去多出的部分，不留边）"), group);
    cbFill->setObjectName(QStringLiteral("cbFill"));
    g->addWidget(cbFill, 4, 0, 1, 4);
    connect(rb5, &QRadioButton::toggled, cbFill, &QWidget::setDisabled);

    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));
    BitBtn1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addWidget(hint(this, QStringLiteral("提示：照片像素越小，翻转越快些！"), Qt::blue, true));
    l->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormysts::converts() const {
    return !rb5->isChecked();
}

bool TFormysts::fills() const {
    return converts() && cbFill->isChecked();
}

void TFormysts::applyChoice(SetupState& state) {
    if (rb2->isChecked()) {
        state.convertWidth = QStringLiteral("640");
        state.convertHeight = QStringLiteral("480");
    } else if (rb3->isChecked()) {
        state.convertWidth = QStringLiteral("320");
        state.convertHeight = QStringLiteral("240");
    } else if (rb4->isChecked()) {
        if (Edit1->text().isEmpty())
            Edit1->setText(QStringLiteral("640"));
        if (Edit2->text().isEmpty())
            Edit2->setText(QStringLiteral("480"));
        state.convertWidth = Edit1->text();
        state.convertHeight = Edit2->text();
    }
}
