/*
 * Builds the modal conversion prompt and lets the caller read the choice afterwards. Four radio
 * buttons share one group box, so only one is checked at a time, and 640 by 480 starts checked.
 * Two custom size fields sit beside the custom choice, with a fill check box under them. OK
 * accepts and Cancel rejects. converts, fills and applyChoice look only at the widgets' state at
 * the time they are called.
 */
#include "drawsetup/ui/conversionchoicedialog.h"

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

ConversionChoiceDialog::ConversionChoiceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("conversionChoiceDialog"));
    setWindowTitle(QStringLiteral("转换提示"));
    // Custom hints with only the title hint leave the title bar without close, minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(448, 250);
    auto* group = new QGroupBox(this);
    size640Radio = radio(group, "size640Radio", QStringLiteral("转换像素成：640*480"));
    size320Radio = radio(group, "size320Radio", QStringLiteral("转换像素成：320*240"));
    customSizeRadio = radio(group, "customSizeRadio", QStringLiteral("自定义像素规格："));
    noConversionRadio = radio(group, "noConversionRadio", QStringLiteral("不转换，直接导入"));
    size640Radio->setChecked(true);
    customWidthEdit = edit(group, "customWidthEdit", QStringLiteral("800"));
    customHeightEdit = edit(group, "customHeightEdit", QStringLiteral("600"));
    for (QLineEdit* e : {customWidthEdit, customHeightEdit}) {
        e->setFixedWidth(60);
        // Both fields get the number key filter with its beep and minus options off, in the order
        // FontPage names them.
        NumberKeyFilter::install(e, {false, false, nullptr});
    }
    auto* g = new QGridLayout(group);
    g->addWidget(size640Radio, 0, 0, 1, 4);
    g->addWidget(size320Radio, 1, 0, 1, 4);
    g->addWidget(customSizeRadio, 2, 0);
    g->addWidget(customWidthEdit, 2, 1);
    g->addWidget(label(group, QStringLiteral("*")), 2, 2);
    g->addWidget(customHeightEdit, 2, 3);
    g->addWidget(noConversionRadio, 3, 0, 1, 4);
    fillCheckBox = new QCheckBox(QStringLiteral("铺满所选尺寸（裁去多出的部分，不留边）"), group);
    fillCheckBox->setObjectName(QStringLiteral("fillCheckBox"));
    g->addWidget(fillCheckBox, 4, 0, 1, 4);
    // While no conversion is chosen, the fill box is disabled. Its tick is kept, but fills ignores
    // it through converts.
    connect(noConversionRadio, &QRadioButton::toggled, fillCheckBox, &QWidget::setDisabled);

    okButton = button(this, "okButton", QStringLiteral("确定"));
    cancelButton = button(this, "cancelButton", QStringLiteral("取消"));
    QHBoxLayout* buttons = answerRow(okButton, cancelButton);
    auto* l = new QVBoxLayout(this);
    l->addWidget(group);
    l->addWidget(hint(this, QStringLiteral("提示：照片像素越小，翻转越快些！"), Qt::blue, true));
    l->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool ConversionChoiceDialog::converts() const {
    return !noConversionRadio->isChecked();
}

bool ConversionChoiceDialog::fills() const {
    return converts() && fillCheckBox->isChecked();
}

void ConversionChoiceDialog::applyChoice(SetupState& state) {
    // With no conversion chosen, no branch runs, and convertWidth and convertHeight keep whatever
    // they held.
    if (size640Radio->isChecked()) {
        state.convertWidth = QStringLiteral("640");
        state.convertHeight = QStringLiteral("480");
    } else if (size320Radio->isChecked()) {
        state.convertWidth = QStringLiteral("320");
        state.convertHeight = QStringLiteral("240");
    } else if (customSizeRadio->isChecked()) {
        // Blank fields are also written back into the edits, so the dialog shows what was used: a
        // blank width with height 720 gives 640 by 720.
        if (customWidthEdit->text().isEmpty())
            customWidthEdit->setText(QStringLiteral("640"));
        if (customHeightEdit->text().isEmpty())
            customHeightEdit->setText(QStringLiteral("480"));
        // The size is stored as the edits' text, exactly as typed.
        state.convertWidth = customWidthEdit->text();
        state.convertHeight = customHeightEdit->text();
    }
}
