#include "drawsetup/ui/backgroundpage.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "drawsetup/look/backgroundpicture.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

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
    hints->addWidget(hint(
        this, QStringLiteral("请把你的背景图片放到软件安装目录下的“backphoto”目录下!"), Qt::red));
    hints->addWidget(hint(this, QStringLiteral("再点击“选择图片”按钮选择好背景图片"), Qt::red));
    top->addLayout(hints);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(m_preview, 1);
    page->addWidget(
        hint(this, QStringLiteral("提示：自已的新背景图片拷到backphoto目录里"), Qt::red));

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
