/*
 * Lays out the reset page's buttons and its log-head label, and runs each click's store work
 * through SetupContext::attempt so a store failure becomes an error box. The launch button starts
 * an asynchronous Readiness::Check, and its finished signal brings launchChecked, which decides
 * whether the draw program is started. While the page is visible, a timer compares RosterStore's
 * change stamp with the one taken at the label's last refresh, and rebuilds the label only when
 * they differ.
 */
#include "drawsetup/ui/resetpage.h"

#include "drawlog/core/clearundo.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "drawlog/ui/exportprompt.h"
#include "drawlog/ui/logheadlabel.h"
#include "drawsetup/core/drawreset.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/readiness.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QLabel>
#include <QPushButton>

#include <QVBoxLayout>
#include <algorithm>

using namespace WidgetKit;

ResetPage::ResetPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    m_clearResultsButton = button(this, "clearResultsButton", QStringLiteral("清除以前抽奖数据"));
    m_restoreResultsButton = button(this, "restoreResultsButton", ClearUndo::kButton);
    m_launchDrawButton = button(this, "launchDrawButton", QStringLiteral("保存所有设置数据并测试"));
    m_exportButton = button(this, "exportButton", ExportPrompt::kCaption);
    m_logHead = new QLabel(this);
    m_logHead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QPushButton* b :
         {m_clearResultsButton, m_restoreResultsButton, m_launchDrawButton, m_exportButton})
        b->setMinimumSize(220, 40);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(40, 40, 40, 40);
    page->addWidget(
        hint(this,
             QStringLiteral("提示：每次活动抽奖之前，请点击如下按钮，把以前抽奖的结果进行"
                            "清除，以便可以再次进行抽奖！"),
             Qt::red, true));
    page->addWidget(m_clearResultsButton, 0, Qt::AlignLeft);
    page->addWidget(m_restoreResultsButton, 0, Qt::AlignLeft);
    page->addSpacing(30);
    page->addWidget(m_exportButton, 0, Qt::AlignLeft);
    page->addWidget(m_logHead);
    page->addSpacing(30);
    page->addWidget(m_launchDrawButton, 0, Qt::AlignLeft);
    page->addStretch();

    connect(m_clearResultsButton, &QPushButton::clicked, this, &ResetPage::onClearResultsClicked);
    connect(m_restoreResultsButton, &QPushButton::clicked, this,
            &ResetPage::onRestoreResultsClicked);
    connect(m_launchDrawButton, &QPushButton::clicked, this, &ResetPage::onLaunchDrawClicked);
    // m_check is created by its default member initializer, which runs before this body, so the
    // pointer is already valid here.
    connect(m_check, &Readiness::Check::finished, this, &ResetPage::launchChecked);
    connect(m_exportButton, &QPushButton::clicked, this, &ResetPage::onExportClicked);
    m_headPoll.setInterval(kHeadPollMs);
    connect(&m_headPoll, &QTimer::timeout, this, &ResetPage::refreshLogHeadIfChanged);
}

// The label is rebuilt at once on showing, so it is never up to kHeadPollMs out of date when the
// page appears; polling then runs only while the page is visible.
void ResetPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showLogHead();
    m_headPoll.start();
}

// Stopping here keeps hidden pages from reading the database every two seconds.
void ResetPage::hideEvent(QHideEvent* event) {
    m_headPoll.stop();
    QWidget::hideEvent(event);
}

void ResetPage::showLogHead() {
    // The stamp first: a commit landing during the check is seen next time.
    try {
        m_headStamp = RosterStore(m_ctx.db).changeStamp();
    } catch (const DbError&) {
        m_headStamp = DataStamp(); // no database: the label says so
    }
    LogHeadLabel::refresh(m_logHead, m_ctx.db);
}

// A failed read leaves now at its default value, the same value showLogHead stores when the
// database cannot be read, so repeated failures do not rebuild the label on every tick.
void ResetPage::refreshLogHeadIfChanged() {
    DataStamp now;
    try {
        now = RosterStore(m_ctx.db).changeStamp();
    } catch (const DbError&) {
    }
    if (now != m_headStamp)
        showLogHead();
}

void ResetPage::onExportClicked() {
    ExportPrompt::run(m_ctx.db, m_ctx.hooks, this);
}

// DrawReset::Run asks its questions through the confirm hook and returns an empty text when there
// is nothing to report, for example when the user declines. The label is refreshed after the
// attempt in every case, since a partial clear can still change the log.
void ResetPage::onClearResultsClicked() {
    m_ctx.attempt([&] {
        const QString done =
            DrawReset::Run(m_ctx.db, [this](const QString& q) { return m_ctx.hooks.confirm(q); });
        if (!done.isEmpty())
            m_ctx.hooks.info(done);
    });
    showLogHead();
}

// Same pattern as clearing: ClearUndo::Run asks through confirm, a non-empty text is shown as
// information, and the label is rebuilt afterwards whether or not the step succeeded.
void ResetPage::onRestoreResultsClicked() {
    m_ctx.attempt([&] {
        const QString said =
            ClearUndo::Run(m_ctx.db, [this](const QString& q) { return m_ctx.hooks.confirm(q); });
        if (!said.isEmpty())
            m_ctx.hooks.info(said);
    });
    showLogHead();
}

// The button is disabled only once start has returned without a store failure, and launchChecked
// enables it again; the isRunning guard covers calls made while a check is still in progress.
void ResetPage::onLaunchDrawClicked() {
    if (m_check->isRunning())
        return; // the photos are still being read
    if (!m_ctx.attempt([&] { m_check->start(m_ctx.db, m_ctx.programDir); }))
        return;
    m_launchDrawButton->setEnabled(false);
}

// Any problem with blocksLaunch set stops the launch with the full problem text. Problems that do
// not block are asked about, and a refusal stops the launch. With an empty list, the draw program
// is started directly. For example, one non-blocking problem leads to one question, and answering
// yes starts the program.
void ResetPage::launchChecked(const QVector<Readiness::Problem>& problems) {
    m_launchDrawButton->setEnabled(true);
    const bool blocked = std::any_of(problems.cbegin(), problems.cend(),
                                     [](const Readiness::Problem& p) { return p.blocksLaunch; });
    if (blocked) {
        m_ctx.hooks.error(Readiness::Text(problems));
        return;
    }
    if (!problems.isEmpty() &&
        !m_ctx.hooks.ask(Readiness::Text(problems) + QStringLiteral("\n\n仍要启动抽奖界面吗？")))
        return;
    QString why;
    // LaunchProgram fills why when it cannot start the program, and that reason is put into the
    // error text.
    if (!Launcher::LaunchProgram(m_ctx.programDir, Launcher::kDrawProgram, &why))
        m_ctx.hooks.error(QStringLiteral("抽奖界面没能启动：%1").arg(why));
}
