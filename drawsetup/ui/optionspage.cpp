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
    m_intervalEdit = edit(this, "intervalEdit", defaults.interval);
    m_rollIntervalEdit = edit(this, "rollIntervalEdit", defaults.rollInterval);
    for (QLineEdit* e : {m_intervalEdit, m_rollIntervalEdit}) {
        NumberKeyFilter::install(e, {/*beep*/ true, /*minus*/ false, nullptr});
        e->setMaximumWidth(120);
    }
    m_backgroundMusicBox = new QCheckBox(QStringLiteral("是否播放背景音乐"), this);
    m_backgroundMusicBox->setObjectName(QStringLiteral("backgroundMusicBox"));
    m_backgroundMusicBox->setChecked(defaults.playBackground);
    m_winnerMusicBox = new QCheckBox(QStringLiteral("中奖时是否播放中奖音乐"), this);
    m_winnerMusicBox->setObjectName(QStringLiteral("winnerMusicBox"));
    m_winnerMusicBox->setChecked(defaults.playWinnerSound);
    m_untargetableFinish = new QCheckBox(
        QStringLiteral("停止时由随机数抽出中奖者，照片减速滚动2~4秒后停在中奖者上（无法看准按键）"),
        this);
    m_untargetableFinish->setObjectName(QStringLiteral("untargetableFinish"));
    m_untargetableFinish->setChecked(defaults.untargetableFinish);
    m_saveButton = button(this, "saveButton", QStringLiteral("保存设置"));
    m_readinessCheckButton = button(this, "readinessCheckButton", QStringLiteral("开始抽奖前检查"));
    m_readinessCheckButton->setToolTip(
        QStringLiteral("检查人数、照片、背景图、音乐和抽奖程序是否都准备好了"));

    auto* g = new QGridLayout;
    g->addWidget(hint(this,
                      QStringLiteral("1、开始抽奖后，如果间隔如下秒数不主动按空格键,系统自动按键并"
                                     "显示抽奖结果"),
                      Qt::black),
                 0, 0, 1, 2);
    m_intervalEdit->setToolTip(QStringLiteral("1 到 3600 秒"));
    m_rollIntervalEdit->setToolTip(QStringLiteral("20 到 2000 毫秒"));
    g->addWidget(label(this, QStringLiteral("间隔时间(秒)")), 1, 0);
    g->addWidget(m_intervalEdit, 1, 1, Qt::AlignLeft);
    g->addWidget(hint(this,
                      QStringLiteral("2、开始抽奖后，两张照片滚动间隔为毫秒，1秒=1000毫秒，建议设置"
                                     "区间：100~500之间，照片像素越高该值设置越小！"),
                      Qt::black),
                 2, 0, 1, 2);
    g->addWidget(label(this, QStringLiteral("滚动间隔(毫秒)")), 3, 0);
    g->addWidget(m_rollIntervalEdit, 3, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(g);
    page->addWidget(
        hint(this,
             QStringLiteral("提示：如果让照片滚动快速请把导入的照片像素缩小，这样滚动速度"
                            "很快！"),
             Qt::red));
    page->addWidget(m_backgroundMusicBox);
    page->addWidget(m_winnerMusicBox);
    page->addWidget(m_untargetableFinish);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_readinessCheckButton);
    buttons->addStretch();
    page->addLayout(buttons);
    page->addStretch();

    connect(m_saveButton, &QPushButton::clicked, this, &OptionsPage::onSaveClicked);
    connect(m_readinessCheckButton, &QPushButton::clicked, this,
            &OptionsPage::onReadinessCheckClicked);
    connect(m_check, &Readiness::Check::finished, this, &OptionsPage::onReadinessChecked);
}

void OptionsPage::loadPage() {
    m_ctx.attempt([&] {
        const DrawOptions o = LoadDrawOptions(m_ctx.db);
        m_intervalEdit->setText(o.interval);
        m_rollIntervalEdit->setText(o.rollInterval);
        m_backgroundMusicBox->setChecked(o.playBackground);
        m_winnerMusicBox->setChecked(o.playWinnerSound);
        m_untargetableFinish->setChecked(o.untargetableFinish);
        m_loaded = o;
    });
}

DrawOptions OptionsPage::shown() const {
    DrawOptions o;
    o.interval = m_intervalEdit->text();
    o.rollInterval = m_rollIntervalEdit->text();
    o.playBackground = m_backgroundMusicBox->isChecked();
    o.playWinnerSound = m_winnerMusicBox->isChecked();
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

void OptionsPage::onSaveClicked() {
    saveEdits();
}

bool OptionsPage::saveEdits() {
    const DrawOptions o = shown();
    OptionsSaveResult r;
    if (!m_ctx.attempt([&] { r = SaveDrawOptions(m_ctx.db, o); }))
        return false;
    if (r.kind == OptionsSaveResult::Kind::ConversionFailed)
        m_ctx.hooks.error(r.message);
    else
        m_ctx.hooks.info(r.message);
    if (r.kind != OptionsSaveResult::Kind::Saved)
        return false;
    m_loaded = o;
    return true;
}

void OptionsPage::onReadinessCheckClicked() {
    if (m_check->isRunning())
        return; // the photos are still being read
    if (!m_ctx.attempt([&] { m_check->start(m_ctx.db, m_ctx.programDir); }))
        return;
    m_readinessCheckButton->setEnabled(false);
}

void OptionsPage::onReadinessChecked(const QVector<Readiness::Problem>& problems) {
    m_readinessCheckButton->setEnabled(true);
    if (problems.isEmpty())
        m_ctx.hooks.info(Readiness::kReady);
    else
        m_ctx.hooks.error(Readiness::Text(problems));
}
