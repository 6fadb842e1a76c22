#include "drawsetup/ui/backgroundpage.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "datastore/paths.h"
#include "drawsetup/look/backgroundpicture.h"
#include "drawsetup/look/dialogfilters.h"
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
    Edit7 = edit(this, "Edit7");
    Edit7->setReadOnly(true);
    SpeedButton10 = button(this, "SpeedButton10", QStringLiteral("选择图片"));
    imageev4 = new PicturePreview(this);
    imageev4->setObjectName(QStringLiteral("imageev4"));

    auto* top = new QHBoxLayout;
    top->addWidget(Edit7, 1);
    top->addWidget(SpeedButton10);
    auto* hints = new QVBoxLayout;
    hints->addWidget(hint(
        this, QStringLiteral("请把你的背景图片放到软件安装目录下的“backphoto”目录下!"), Qt::red));
    hints->addWidget(hint(this, QStringLiteral("再点击“选择图片”按钮选择好背景图片"), Qt::red));
    top->addLayout(hints);

    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(imageev4, 1);
    page->addWidget(
        hint(this, QStringLiteral("提示：自已的新背景图片拷到backphoto目录里"), Qt::red));

    connect(SpeedButton10, &QPushButton::clicked, this, &BackgroundPage::SpeedButton10Click);
}

void BackgroundPage::showBackground(const QString& path) {
    Edit7->setText(path);
    imageev4->clearPicture();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        imageev4->loadFile(path);
}

void BackgroundPage::loadPage() {
    try {
        showBackground(MediaStore(m_ctx.db).background());
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void BackgroundPage::SpeedButton10Click() {
    const QStringList chosen = FileChooser::choose(
        m_ctx.hooks, this,
        {QString(), Paths::workFolder(m_ctx.installDir, QStringLiteral("backphoto")),
         DialogFilters::kPictures, false});
    if (chosen.isEmpty())
        return;
    try {
        const BackgroundPicture::Choice c =
            BackgroundPicture::choose(m_ctx.db, m_ctx.installDir, chosen.first());
        if (!c.ok()) {
            m_ctx.hooks.error(c.error);
            return;
        }
        showBackground(c.path);
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}
