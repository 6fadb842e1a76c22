#include "drawsetup/editor/photopreviewdialog.h"

#include "drawsetup/editor/pictureview.h"
#include "imaging/picturefile.h"
#include "widgets/messageboxes.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kBackground(235, 242, 255);

QToolButton* flatButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& text,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

PhotoPreviewDialog::PhotoPreviewDialog(const QString& picturePath, QWidget* parent)
    : QDialog(parent), m_picturePath(picturePath) {
    hooks = MessageBoxes(this);
    setWindowTitle(QStringLiteral("预览"));
    setWindowState(windowState() | Qt::WindowMaximized);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);

    pictureView = new PictureView(this);
    pictureView->setBackground(kBackground);
    pictureView->setSmooth(true);

    buttonBar = new QWidget(this);
    buttonBar->setFixedHeight(36);
    buttonBar->setAutoFillBackground(true);
    QPalette pal = buttonBar->palette();
    pal.setColor(QPalette::Window, kBackground);
    buttonBar->setPalette(pal);
    zoomInButton = flatButton(buttonBar, QStyle::SP_ArrowUp, {}, QStringLiteral("放大"));
    zoomOutButton = flatButton(buttonBar, QStyle::SP_ArrowDown, {}, QStringLiteral("缩水"));
    fitButton = flatButton(buttonBar, QStyle::SP_TitleBarMaxButton, {}, QStringLiteral("适合"));
    actualSizeButton =
        flatButton(buttonBar, QStyle::SP_TitleBarNormalButton, {}, QStringLiteral("原始大小"));
    backButton = flatButton(buttonBar, QStyle::SP_DialogCloseButton, QStringLiteral("返回"), {});
    // The stretches on both sides keep the button group centred in the bar.
    auto* row = new QHBoxLayout(buttonBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (QToolButton* b : {zoomInButton, zoomOutButton, fitButton, actualSizeButton, backButton})
        row->addWidget(b);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pictureView, 1);
    layout->addWidget(buttonBar);
    resize(900, 650);

    connect(zoomInButton, &QToolButton::clicked, this, &PhotoPreviewDialog::onZoomInClicked);
    connect(zoomOutButton, &QToolButton::clicked, this, &PhotoPreviewDialog::onZoomOutClicked);
    connect(fitButton, &QToolButton::clicked, this, &PhotoPreviewDialog::onFitClicked);
    connect(actualSizeButton, &QToolButton::clicked, this,
            &PhotoPreviewDialog::onActualSizeClicked);
    connect(backButton, &QToolButton::clicked, this, &PhotoPreviewDialog::onBackClicked);
}

void PhotoPreviewDialog::showPreview(const QString& picturePath, QWidget* parent) {
    PhotoPreviewDialog preview(picturePath, parent);
    if (preview.loadPicture())
        preview.exec();
}

bool PhotoPreviewDialog::loadPicture() {
    const Imaging::Edit::ReadResult read = Imaging::Edit::readPicture(m_picturePath);
    if (!read.ok()) {
        hooks.error(QStringLiteral("图片无法读取：%1\n%2").arg(m_picturePath, read.reason));
        return false;
    }
    pictureView->setPicture(read.picture);
    m_loaded = true;
    return true;
}

void PhotoPreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        onFirstShow();
    }
}

void PhotoPreviewDialog::onFirstShow() {
    setWindowTitle(QStringLiteral("图片预览"));
    if (!m_loaded)
        loadPicture();
    pictureView->setAutoFit(true); // fitted until a zoom button is used
}

void PhotoPreviewDialog::zoomTo(double percent) {
    pictureView->setAutoFit(false);
    pictureView->setZoom(percent);
}

void PhotoPreviewDialog::onZoomInClicked() {
    zoomTo(pictureView->zoom() * 2);
}

void PhotoPreviewDialog::onZoomOutClicked() {
    zoomTo(pictureView->zoom() / 2);
}

void PhotoPreviewDialog::onFitClicked() {
    pictureView->setAutoFit(true);
}

void PhotoPreviewDialog::onActualSizeClicked() {
    zoomTo(100);
}

void PhotoPreviewDialog::onBackClicked() {
    reject();
}
