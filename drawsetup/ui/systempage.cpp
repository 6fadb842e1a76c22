#include "drawsetup/ui/systempage.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/ui/backgroundpage.h"
#include "drawsetup/ui/editedpage.h"
#include "drawsetup/ui/fontpage.h"
#include "drawsetup/ui/musicpage.h"
#include "drawsetup/ui/optionspage.h"
#include "drawsetup/ui/prizepage.h"
#include "drawsetup/ui/setupcontext.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

SystemPage::SystemPage(SetupContext& context, PlayerPanel* player, QWidget* parent)
    : QWidget(parent), m_ctx(context) {
    m_innerPages = new QTabWidget(this);
    m_innerPages->setObjectName(QStringLiteral("innerPages"));
    m_innerPages->setTabPosition(QTabWidget::South);
    m_backgroundPage = new BackgroundPage(context, m_innerPages);
    m_fontPage = new FontPage(context, m_innerPages);
    m_musicPage = new MusicPage(context, player, m_innerPages);
    m_prizePage = new PrizePage(context, m_innerPages);
    m_optionsPage = new OptionsPage(context, m_innerPages);
    m_innerPages->addTab(m_backgroundPage, QStringLiteral("背景图设置"));
    m_innerPages->addTab(m_fontPage, QStringLiteral("奖项字体设置"));
    m_innerPages->addTab(m_musicPage, QStringLiteral("背景音乐设置"));
    m_innerPages->addTab(m_prizePage, QStringLiteral("奖项设置"));
    m_innerPages->addTab(m_optionsPage, QStringLiteral("其它选项设置"));
    m_innerPages->setCurrentWidget(m_backgroundPage);
    m_shownPage = m_backgroundPage;
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_innerPages, 1);
    page->addWidget(m_statusBar);

    connect(m_innerPages, &QTabWidget::currentChanged, this, &SystemPage::onInnerPageChanged);
}

bool SystemPage::leaveEditedPage(QWidget* left) {
    auto* edited = dynamic_cast<EditedPage*>(left);
    if (!edited || !edited->hasUnsavedEdits())
        return true;
    const QString caption = m_innerPages->tabText(m_innerPages->indexOf(left));
    switch (m_ctx.hooks.choose(
        QStringLiteral("“%1”页有修改还没有保存，要保存吗？\n（选“取消”留在这一页继续修改）")
            .arg(caption))) {
    case MessageHooks::Choice::Yes:
        return edited->saveEdits();
    case MessageHooks::Choice::No:
        return true; // the edits are dropped; the page reloads when entered again
    case MessageHooks::Choice::Cancel:
        break;
    }
    return false;
}

void SystemPage::onInnerPageChanged() {
    if (m_switchingBack)
        return;
    QWidget* left = m_shownPage;
    QWidget* active = m_innerPages->currentWidget();
    if (left && left != active && !leaveEditedPage(left)) {
        // Not stored: back to the page, its fields as they are.
        m_switchingBack = true;
        m_innerPages->setCurrentWidget(left);
        m_switchingBack = false;
        return;
    }
    m_shownPage = active;
    if (active != m_musicPage)
        m_musicPage->leavePage();
    if (active == m_backgroundPage)
        m_backgroundPage->loadPage();
    else if (active == m_fontPage)
        m_fontPage->loadPage();
    else if (active == m_musicPage)
        m_musicPage->enterPage();
    else if (active == m_prizePage)
        m_prizePage->loadPage();
    else if (active == m_optionsPage)
        m_optionsPage->loadPage();
}

void SystemPage::refreshBackground() {
    ShowingDbErrors(
        [&] {
            bool found = false;
            const QString path = MediaStore(m_ctx.db).background(&found);
            if (found)
                m_backgroundPage->showBackground(path);
        },
        [&](const QString& message) { qCInfo(lcSetup) << "background not refreshed:" << message; });
}
