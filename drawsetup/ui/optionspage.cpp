#include "drawsetup/ui/optionspage.h"

#include "datastore/dberror.h"
#include "drawsetup/core/drawoptions.h"
#include "drawsetup/core/readiness.h"
#include "drawsetup/ui/keyfilter.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

OptionsPage::OptionsPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    const DrawOptions defaults;
    Edit14 = edit(this, "Edit14", defaults.interval);
    Edit15 = edit(this, "Edit15", defaults.rollInterval);
    for (QLineEdit* e : {Edit14, Edit15}) {
        NumberKeyFilter::install(e, {/*beep*/ true, /*minus*/ false, nullptr});
        e->setMaximumWidth(120);
    }
    cbb1 = new QCheckBox(QStringLiteral("是否播放背景音乐"), this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->setChecked(defaults.playBackground);
    cbb2 = new QCheckBox(QStringLiteral("中奖时是否播放中奖音乐"), this);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->setChecked(defaults.playWinnerSound);
    m_untargetableFinish = new QCheckBox(
        QStringLiteral("停止时由随机数抽出中奖者，照片减速滚动2~4秒后停在中奖者上（无法看准按键）"),
        this);
    m_untargetableFinish->setObjectName(QStringLiteral("untargetableFinish"));
    m_untargetableFinish->setChecked(defaults.untargetableFinish);
    SpeedButton20 = button(this, "SpeedButton20", QStringLiteral("保存设置"));
    SpeedButtonCheck = button(this, "SpeedButtonCheck", QStringLiteral("开始抽奖前检查"));
    SpeedButtonCheck->setToolTip(
        QStringLiteral("检查人数、照片、背景图、音乐和抽奖程序是否都准备好了"));

    auto* g = new QGridLayout;
    g->addWidget(hint(this,
                      QStringLiteral("1、开始抽奖后，如果间隔如下秒数不主动按空格键,系统自动按键并"
                                     "显示抽奖结果"),
                      Qt::black),
                 0, 0, 1, 2);
    g->addWidget(label(this, QStringLiteral("间隔时间(秒)")), 1, 0);
    g->addWidget(Edit14, 1, 1, Qt::AlignLeft);
    g->addWidget(hint(this,
                      QStringLiteral("2、开始抽奖后，两张照片滚动间隔为毫秒，1秒=1000毫秒，建议设置"
                                     "区间：100~500之间，照片像素越高该值设置越小！"),
                      Qt::black),
                 2, 0, 1, 2);
    g->addWidget(label(this, QStringLiteral("滚动间隔(毫秒)")), 3, 0);
    g->addWidget(Edit15, 3, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(g);
    page->addWidget(
        hint(this,
             QStringLiteral("提示：如果让照片滚动快速请把导入的照片像素缩小，这样滚动速度"
                            "很快！"),
             Qt::red));
    page->addWidget(cbb1);
    page->addWidget(cbb2);
    page->addWidget(m_untargetableFinish);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton20);
    buttons->addWidget(SpeedButtonCheck);
    buttons->addStretch();
    page->addLayout(buttons);
    page->addStretch();

    connect(SpeedButton20, &QPushButton::clicked, this, &OptionsPage::SpeedButton20Click);
    connect(SpeedButtonCheck, &QPushButton::clicked, this, &OptionsPage::SpeedButtonCheckClick);
    connect(m_check, &Readiness::Check::finished, this, &OptionsPage::checkFinished);
}

void OptionsPage::loadPage() {
    try {
        const DrawOptions o = LoadDrawOptions(m_ctx.db);
        Edit14->setText(o.interval);
        Edit15->setText(o.rollInterval);
        cbb1->setChecked(o.playBackground);
        cbb2->setChecked(o.playWinnerSound);
        m_untargetableFinish->setChecked(o.untargetableFinish);
        m_loaded = o;
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

DrawOptions OptionsPage::shown() const {
    DrawOptions o;
    o.interval = Edit14->text();
    o.rollInterval = Edit15->text();
    o.playBackground = cbb1->isChecked();
    o.playWinnerSound = cbb2->isChecked();
    o.untargetableFinish = m_untargetableFinish->isChecked();
    return o;
}

bool OptionsPage::hasUnsavedEdits() const {
    const DrawOptions o = shown();
    return o.interval != m_loaded.interval || o.rollInterval != m_loaded.rollInterval ||
           o.playBackground != m_loaded.playBackground ||
           o.playWinnerSound != m_loaded.playWinnerSound ||
           o.untargetableFinish != m_loaded.untargetableFinish;
}

void OptionsPage::SpeedButton20Click() {
    saveEdits();
}

bool OptionsPage::saveEdits() {
    const DrawOptions o = shown();
    try {
        const OptionsSaveResult r = SaveDrawOptions(m_ctx.db, o);
        if (r.kind == OptionsSaveResult::Kind::ConversionFailed)
            m_ctx.hooks.error(r.message);
        else
            m_ctx.hooks.info(r.message);
        if (r.kind != OptionsSaveResult::Kind::Saved)
            return false;
        m_loaded = o;
        return true;
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return false;
    }
}

void OptionsPage::SpeedButtonCheckClick() {
    if (m_check->isRunning())
        return; // the photos are still being read
    try {
        m_check->start(m_ctx.db, m_ctx.programDir);
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return;
    }
    SpeedButtonCheck->setEnabled(false);
}

void OptionsPage::checkFinished(const QVector<Readiness::Problem>& problems) {
    SpeedButtonCheck->setEnabled(true);
    if (problems.isEmpty())
        m_ctx.hooks.info(Readiness::kReady);
    else
        m_ctx.hooks.error(Readiness::Text(problems));
}
