#include "drawsetup/editor/tpbjyl.h"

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

TFormtpbjyl::TFormtpbjyl(const QString& picturePath, QWidget* parent)
    : QDialog(parent), m_picturePath(picturePath) {
    hooks = MessageBoxes(this);
    setWindowTitle(QStringLiteral("预览"));
    setWindowState(windowState() | Qt::WindowMaximized);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(14);
    setFont(f);

    ImageEnVect1 = new PictureView(this);
    ImageEnVect1->setBackground(kBackground);
    ImageEnVect1->setSmooth(true);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(36);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, kBackground);
    Panel1->setPalette(pal);
    SpeedButton1 = flatButton(Panel1, QStyle::SP_ArrowUp, {}, QStringLiteral("放大"));
    SpeedButton2 = flatButton(Panel1, QStyle::SP_ArrowDown, {}, QStringLiteral("缩水"));
    SpeedButton4 = flatButton(Panel1, QStyle::SP_TitleBarMaxButton, {}, QStringLiteral("适合"));
    SpeedButton5 =
        flatButton(Panel1, QStyle::SP_TitleBarNormalButton, {}, QStringLiteral("原始大小"));
    SpeedButton6 = flatButton(Panel1, QStyle::SP_DialogCloseButton, QStringLiteral("返回"), {});
    // The stretches on both sides keep the button group centred in the bar.
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton4, SpeedButton5, SpeedButton6})
        row->addWidget(b);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ImageEnVect1, 1);
    layout->addWidget(Panel1);
    resize(900, 650);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFormtpbjyl::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormtpbjyl::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TFormtpbjyl::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFormtpbjyl::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TFormtpbjyl::SpeedButton6Click);
}

void TFormtpbjyl::showPreview(const QString& picturePath, QWidget* parent) {
    TFormtpbjyl preview(picturePath, parent);
    if (preview.loadPicture())
        preview.exec();
}

bool TFormtpbjyl::loadPicture() {
    const Imaging::Edit::ReadResult read = Imaging::Edit::readPicture(m_picturePath);
    if (!read.ok()) {
        hooks.error(QStringLiteral("图片无法读取：%1\n%2").arg(m_picturePath, read.reason));
        return false;
    }
    ImageEnVect1->setPicture(read.picture);
    m_loaded = true;
    return true;
}

void TFormtpbjyl::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormtpbjyl::FormShow() {
    setWindowTitle(QStringLiteral("图片预览"));
    if (!m_loaded)
        loadPicture();
    ImageEnVect1->setAutoFit(true); // fitted until a zoom button is used
}

void TFormtpbjyl::zoomTo(double percent) {
    ImageEnVect1->setAutoFit(false);
    ImageEnVect1->setZoom(percent);
}

void TFormtpbjyl::SpeedButton1Click() {
    zoomTo(ImageEnVect1->zoom() * 2);
}

void TFormtpbjyl::SpeedButton2Click() {
    zoomTo(ImageEnVect1->zoom() / 2);
}

void TFormtpbjyl::SpeedButton4Click() {
    ImageEnVect1->setAutoFit(true);
}

void TFormtpbjyl::SpeedButton5Click() {
    zoomTo(100);
}

void TFormtpbjyl::SpeedButton6Click() {
    reject();
}
