/*
 * Builds the help page, with four red hints stacked above a row of two buttons. One button opens
 * the user's guide through the replaceable openUrl and reports through a dialog when that fails;
 * the other starts the converter program.
 */
#include "drawsetup/ui/helppage.h"

#include "drawsetup/core/launcher.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/supportdialog.h"
#include "drawsetup/ui/widgetkit.h"
#include "installpaths/userguide.h"

#include <QDesktopServices>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

HelpPage::HelpPage(SetupContext& context, QWidget* parent)
    : QWidget(parent), openUrl(&QDesktopServices::openUrl), m_ctx(context) {
    m_supportButton = button(this, "supportButton", QStringLiteral("在线帮助"));
    m_converterButton = button(this, "converterButton", QStringLiteral("照片格式转换小工具"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(40, 40, 40, 40);
    page->addWidget(
        hint(this,
             QStringLiteral("提示：在抽奖软件主界面按空格键开始抽奖，再按一下停止并显示中奖"
                            "结果！"),
             Qt::red));
    page->addWidget(
        hint(this,
             QStringLiteral("所有照片格式建议用JPG格式！如果发现照片显示时为空白，则把该照片"
                            "文件名改成为JPG\n文件格式！"),
             Qt::red));
    page->addWidget(
        hint(this, QStringLiteral("如果让照片滚动快速请把导入的照片像素缩小，这样滚动速度很快！"),
             Qt::red));
    page->addWidget(
        hint(this,
             QStringLiteral("第一次运行软件时，建议把软件的照片和背景音乐清除自已重导入和"
                            "选择！"),
             Qt::red));
    page->addSpacing(30);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_supportButton);
    buttons->addWidget(m_converterButton);
    buttons->addStretch();
    page->addLayout(buttons);
    page->addStretch();

    connect(m_supportButton, &QPushButton::clicked, this, &HelpPage::onSupportClicked);
    connect(m_converterButton, &QPushButton::clicked, this, &HelpPage::onConverterClicked);
}

void HelpPage::onSupportClicked() {
    const QString guide = UserGuide::find(m_ctx.programDir);
    // The short-circuit skips openUrl when no guide was found, and a false return from openUrl
    // also falls through to the dialog below.
    if (!guide.isEmpty() && openUrl(QUrl::fromLocalFile(guide))) {
        Launcher::WatchChildren(); // the browser's starter, should it become ours
        return;
    }
    // An empty path picks the text that lists every place searched; a found path that would not
    // open is named instead.
    SupportDialog dialog(guide.isEmpty()
                             ? SupportDialog::notFoundText(UserGuide::candidates(m_ctx.programDir))
                             : SupportDialog::notOpenedText(guide),
                         this);
    m_ctx.hooks.showModal(dialog);
}

void HelpPage::onConverterClicked() {
    // Same launch as the converter button on the import page; nothing here checks whether it
    // started.
    Launcher::LaunchProgram(m_ctx.programDir, Launcher::kConverter);
}
