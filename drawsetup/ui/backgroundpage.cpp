#include "drawsetup/ui/backgroundpage.h"

#include "datastore/mediastore.h"
#include "drawsetup/look/backgroundpicture.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "installpaths/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

BackgroundPage::BackgroundPage(SetupContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context) {
    m_pathEdit = edit(this, "pathEdit");
    m_pathEdit->setReadOnly(true);
    m_choosePictureButton = button(this, "choosePictureButton", QStringLiteral("选择图片"));
    m_preview = new PicturePreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_pathEdit, 1);
    top->addWidget(m_choosePictureButton);
    auto* hints = new QVBoxLayout;
    // The folder as it is on this machine (the per-user data folder when installed).
    const QString folder =
        QDir::toNativeSeparators(Paths::workFolder(m_ctx.installDir, QStringLiteral("backphoto")));
    hints->addWidget(
        hint(this, QStringLiteral("请把你的背景图片放到“%1”文件夹里！").arg(folder), Qt::red));
    hints->addWidget(hint(this, QStringLiteral("再点击“选择图片”按钮选择好背景图片"), Qt::red));
    top->addLayout(hints);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(m_preview, 1);
    page->addWidget(
        hint(this,
             QStringLiteral("提示：选择的图片会复制到“%1”文件夹，原来的图片可以删除。").arg(folder),
             Qt::red));

    connect(m_choosePictureButton, &QPushButton::clicked, this,
            &BackgroundPage::onChoosePictureClicked);
}

void BackgroundPage::showBackground(const QString& path) {
    m_pathEdit->setText(path);
    m_preview->clearPicture();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_preview->loadFile(path);
}

void BackgroundPage::loadPage() {
    m_ctx.attempt([&] { showBackground(MediaStore(m_ctx.db).background()); });
}

void BackgroundPage::onChoosePictureClicked() {
    const QString chosen = FileChooser::chooseLookPicture(m_ctx.hooks, this, m_ctx.installDir);
    if (chosen.isEmpty())
        return;
    m_ctx.attempt([&] {
        const BackgroundPicture::Choice c =
            BackgroundPicture::choose(m_ctx.db, m_ctx.installDir, chosen);
        if (!c.ok()) {
            m_ctx.hooks.error(c.error);
            return;
        }
        showBackground(c.path);
    });
}
