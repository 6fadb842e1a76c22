#include "drawsetup/ui/resetpage.h"

#include "datastore/dberror.h"
#include "drawsetup/core/drawreset.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

ResetPage::ResetPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    SpeedButton21 = button(this, "SpeedButton21", QStringLiteral("清除以前抽奖数据"));
    SpeedButton23 = button(this, "SpeedButton23", QStringLiteral("保存所有设置数据并测试"));
    for (QPushButton* b : {SpeedButton21, SpeedButton23})
        b->setMinimumSize(220, 40);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(40, 40, 40, 40);
    page->addWidget(
        hint(this,
             QStringLiteral("提示：每次活动抽奖之前，请点击如下按钮，把以前抽奖的结果进行"
                            "清除，以便可以再次进行抽奖！"),
             Qt::red, true));
    page->addWidget(SpeedButton21, 0, Qt::AlignLeft);
    page->addSpacing(30);
    page->addWidget(SpeedButton23, 0, Qt::AlignLeft);
    page->addStretch();

    connect(SpeedButton21, &QPushButton::clicked, this, &ResetPage::SpeedButton21Click);
    connect(SpeedButton23, &QPushButton::clicked, this, &ResetPage::SpeedButton23Click);
}

void ResetPage::SpeedButton21Click() {
    try {
        const QString done = DrawReset::Run(m_ctx.db, m_ctx.hooks.askQuestion);
        if (!done.isEmpty())
            m_ctx.hooks.info(done);
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void ResetPage::SpeedButton23Click() {
    Launcher::LaunchProgram(m_ctx.programDir, Launcher::kDrawProgram);
}
