#include "backgroundpage.h"

#include "picturepreview.h"
#include "widgetkit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

BackgroundPage::BackgroundPage(QWidget* parent) : QWidget(parent) {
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
}

void BackgroundPage::showBackground(const QString& path) {
    Edit7->setText(path);
    imageev4->clearPicture();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        imageev4->loadFile(path);
}
