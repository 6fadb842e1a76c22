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
    pg2 = new QTabWidget(this);
    pg2->setObjectName(QStringLiteral("pg2"));
    pg2->setTabPosition(QTabWidget::South);
    TabSheet5 = new BackgroundPage(context, pg2);
    TabSheet6 = new FontPage(context, pg2);
    TabSheet7 = new MusicPage(context, player, pg2);
    TabSheet8 = new PrizePage(context, pg2);
    TabSheet9 = new OptionsPage(context, pg2);
    pg2->addTab(TabSheet5, QStringLiteral("背景图设置"));
    pg2->addTab(TabSheet6, QStringLiteral("奖项字体设置"));
    pg2->addTab(TabSheet7, QStringLiteral("背景音乐设置"));
    pg2->addTab(TabSheet8, QStringLiteral("奖项设置"));
    pg2->addTab(TabSheet9, QStringLiteral("其它选项设置"));
    pg2->setCurrentWidget(TabSheet5);
    m_shownPage = TabSheet5;
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(pg2, 1);
    page->addWidget(StatusBar1);

    connect(pg2, &QTabWidget::currentChanged, this, &SystemPage::pg2Change);
}

bool SystemPage::leaveEditedPage(QWidget* left) {
    auto* edited = dynamic_cast<EditedPage*>(left);
    if (!edited || !edited->hasUnsavedEdits())
        return true;
    const QString caption = pg2->tabText(pg2->indexOf(left));
    if (!m_ctx.hooks.ask(QStringLiteral("“%1”页有修改还没有保存，要保存吗？").arg(caption)))
        return true; // the edits are dropped; the page reloads when entered again
    return edited->saveEdits();
}

void SystemPage::pg2Change() {
    if (m_switchingBack)
        return;
    QWidget* left = m_shownPage;
    QWidget* active = pg2->currentWidget();
    if (left && left != active && !leaveEditedPage(left)) {
        // Not stored: back to the page, its fields as they are.
        m_switchingBack = true;
        pg2->setCurrentWidget(left);
        m_switchingBack = false;
        return;
    }
    m_shownPage = active;
    if (active != TabSheet7)
        TabSheet7->leavePage();
    if (active == TabSheet5)
        TabSheet5->loadPage();
    else if (active == TabSheet6)
        TabSheet6->loadPage();
    else if (active == TabSheet7)
        TabSheet7->enterPage();
    else if (active == TabSheet8)
        TabSheet8->loadPage();
    else if (active == TabSheet9)
        TabSheet9->loadPage();
}

void SystemPage::refreshBackground() {
    try {
        bool found = false;
        const QString path = MediaStore(m_ctx.db).background(&found);
        if (found)
            TabSheet5->showBackground(path);
    } catch (const DbError& e) {
        qCInfo(lcSetup) << "background not refreshed:" << e.message();
    }
}
