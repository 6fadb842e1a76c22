#include "drawsetup/ui/capturepage.h"

#include "datastore/rosterstore.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/roster/capturecontroller.h"
#include "drawsetup/roster/capturesaver.h"
#include "drawsetup/roster/qtcapturedevice.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/rostersearch.h"
#include "drawsetup/roster/thumbnailloader.h"
#include "drawsetup/ui/checkinpage.h"
#include "drawsetup/ui/nameentrydialog.h"
#include "drawsetup/ui/picturepreview.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "imaging/photocacherefresh.h"
#include "installpaths/paths.h"
#include "widgets/sharppixmap.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

const QSize kThumb(120, 120);

QListWidgetItem* addThumbnail(QListWidget* list, const QImage& picture, const QString& caption) {
    auto* item = new QListWidgetItem(caption, list);
    if (!picture.isNull())
        item->setIcon(SharpPixmap(picture, kThumb, list->devicePixelRatio()));
    item->setData(Qt::UserRole, picture);
    return item;
}

} // namespace

CapturePage::CapturePage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName(QStringLiteral("thumbnails"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setIconSize(kThumb);
    m_thumbnails->setFixedWidth(150);

    m_preview = new PicturePreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setFixedSize(432, 433);

    auto* group = new QGroupBox(QStringLiteral("拍照参数设置"), this);
    m_deviceBox = new QComboBox(group);
    m_deviceBox->setObjectName(QStringLiteral("deviceBox"));
    m_formatList = new QListWidget(group);
    m_formatList->setObjectName(QStringLiteral("formatList"));
    m_noCameraLabel = hint(group, CaptureController::kNoCamera, Qt::red, true);
    m_noCameraLabel->setObjectName(QStringLiteral("noCameraLabel"));
    m_noCameraLabel->hide();
    auto* sizeLabels = new QVBoxLayout;
    for (const char* t : {"照片", "像素", "选择"})
        sizeLabels->addWidget(label(group, QString::fromUtf8(t)));
    sizeLabels->addStretch();
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addLayout(sizeLabels);
    sizeRow->addWidget(m_formatList);
    auto* g = new QVBoxLayout(group);
    g->addWidget(label(group, QStringLiteral("视频源")));
    g->addWidget(m_deviceBox);
    g->addWidget(m_noCameraLabel);
    g->addLayout(sizeRow);
    g->addWidget(
        hint(group, QStringLiteral("提示：像素越高图像越清楚,像素大小和摄像头有关"), Qt::black));

    m_videoButton = button(this, "videoButton", QStringLiteral("摄像"));
    m_videoButton->setCheckable(true);
    m_takePhotoButton = button(this, "takePhotoButton", QStringLiteral("拍照"));
    m_deleteLastButton = button(this, "deleteLastButton", QStringLiteral("删除最后那张"));
    m_renumberButton = button(this, "renumberButton", QStringLiteral("ID排序"));
    m_renumberButton->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(group);
    side->addWidget(m_videoButton);
    side->addWidget(m_takePhotoButton);
    side->addWidget(m_deleteLastButton);
    side->addStretch();

    auto* centre = new QVBoxLayout;
    centre->addWidget(m_preview);
    centre->addWidget(hint(this,
                           QStringLiteral("提示：如果不能拍照，请检查一下你的摄像头是否接好，或者"
                                          "关闭其它在用摄像头软件或退出本软件把摄像头\n"
                                          "USB接口换插一下,再开启！"),
                           Qt::blue, true));
    centre->addStretch();

    auto* cameraSheet = new QWidget(this);
    auto* row = new QHBoxLayout(cameraSheet);
    row->addWidget(m_thumbnails);
    row->addLayout(centre);
    row->addLayout(side, 1);

    // Inner pages: the camera, and the phone check-in.
    m_innerPages = new QTabWidget(this);
    m_innerPages->setObjectName(QStringLiteral("innerPages"));
    m_innerPages->setTabPosition(QTabWidget::South);
    m_checkinPage = new CheckinPage(context, m_innerPages);
    m_innerPages->addTab(cameraSheet, QStringLiteral("拍照"));
    m_innerPages->addTab(m_checkinPage, QStringLiteral("手机签到"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_innerPages);
    connect(m_innerPages, &QTabWidget::currentChanged, this, [this] {
        if (m_innerPages->currentWidget() == m_checkinPage)
            m_checkinPage->enterPage();
    });

    connect(m_deviceBox, qOverload<int>(&QComboBox::activated), this, &CapturePage::onDeviceChosen);
    connect(m_videoButton, &QPushButton::clicked, this, &CapturePage::onVideoClicked);
    connect(m_takePhotoButton, &QPushButton::clicked, this, &CapturePage::onTakePhotoClicked);
    connect(m_deleteLastButton, &QPushButton::clicked, this, &CapturePage::onDeleteLastClicked);
    connect(m_renumberButton, &QPushButton::clicked, this, &CapturePage::onRenumberClicked);
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, &CapturePage::onThumbnailSelected);
    m_thumbs = new ThumbnailLoader(this);
    connect(m_thumbs, &ThumbnailLoader::thumbnailReady, this, [this](int i, const QImage& image) {
        QListWidgetItem* item = m_thumbnails->item(i);
        if (!item || image.isNull())
            return;
        item->setIcon(SharpPixmap(image, kThumb, m_thumbnails->devicePixelRatio()));
        item->setData(Qt::UserRole, image);
        if (m_thumbnails->currentRow() == i)
            m_preview->setPicture(image);
    });
}

CapturePage::~CapturePage() = default;

void CapturePage::setCaptureDevice(CaptureDevice* device) {
    m_controller.reset();
    m_device.reset(device);
    connect(device, &CaptureDevice::frameChanged, this, [this](const QImage& frame) {
        if (m_videoButton->isChecked())
            m_preview->setPicture(frame);
    });
    connect(device, &CaptureDevice::captured, this, [this](const QImage& picture) {
        if (m_waitingForStill) {
            m_waitingForStill = false;
            storePhoto(picture);
        }
    });
    connect(device, &CaptureDevice::captureFailed, this, [this](const QString& reason) {
        if (!m_waitingForStill)
            return;
        m_waitingForStill = false;
        qCInfo(lcSetup) << "no photo taken:" << reason;
        m_ctx.hooks.error(CaptureController::kCheckCamera);
    });
    m_controller = std::make_unique<CaptureController>(*device);
}

CaptureDevice* CapturePage::captureDevice() {
    controller();
    return m_device.get();
}

CaptureController& CapturePage::controller() {
    if (!m_controller)
        setCaptureDevice(new QtCaptureDevice);
    return *m_controller;
}

void CapturePage::refreshDevices() {
    const QStringList names = controller().deviceNames();
    m_deviceBox->clear();
    m_deviceBox->addItems(names);
    m_deviceBox->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_noCameraLabel->setVisible(names.isEmpty());
    listVideoFormats();
}

void CapturePage::listVideoFormats() {
    m_formatList->clear();
    m_formatList->addItems(controller().formatLines(m_deviceBox->currentIndex()));
    if (m_formatList->count() > 0)
        m_formatList->setCurrentRow(0);
    controller().stopVideo(); // a change of device stops the video
}

void CapturePage::onDeviceChosen() {
    listVideoFormats();
}

void CapturePage::onVideoClicked() {
    if (!m_videoButton->isChecked()) {
        controller().stopVideo();
        m_preview->update();
        return;
    }
    QString why;
    if (!controller().startVideo(m_deviceBox->currentIndex(), m_formatList->currentRow(), &why)) {
        qCInfo(lcSetup) << "video not started:" << why;
        m_videoButton->setChecked(false); // no video: the button is up again
        m_ctx.hooks.error(CaptureController::kCheckCamera);
    }
}

void CapturePage::onTakePhotoClicked() {
    // Without running video there is nothing to take: no blank photo is stored.
    if (!controller().isRunning()) {
        m_ctx.hooks.error(CaptureController::kCheckCamera);
        return;
    }
    m_waitingForStill = true;
    controller().device().capture();
}

void CapturePage::storePhoto(const QImage& picture) {
    m_thumbs->cancel(); // the list grows from here
    m_preview->setPicture(picture);
    NameEntryDialog names(this);
    m_ctx.hooks.showModal(names);
    const CaptureSaver::Result r = CaptureSaver::SavePhoto(m_ctx.db, m_ctx.installDir, picture,
                                                           names.enteredName, QDate::currentDate());
    if (!r.ok) {
        qCWarning(lcSetup) << "photo not stored:" << r.error;
        m_ctx.hooks.error(CaptureController::kCheckCamera);
        return;
    }
    addThumbnail(m_thumbnails, picture, Paths::fileNamePart(r.pzpath));
    if (m_ctx.displayCache)
        m_ctx.displayCache->refresh({r.pzpath});
}

void CapturePage::setRowChangesEnabled(bool enabled) {
    for (QPushButton* b : {m_takePhotoButton, m_deleteLastButton, m_renumberButton})
        b->setEnabled(enabled);
}

void CapturePage::onThumbnailSelected(int index) {
    if (QListWidgetItem* item = m_thumbnails->item(index))
        m_preview->setPicture(item->data(Qt::UserRole).value<QImage>());
}

QString CapturePage::deleteLastQuestion(const RosterRow& last) {
    return QStringLiteral("您确定要删除最后一张照片（序号 %1，姓名：%2）吗？\n照片文件“%3”保留。")
        .arg(last.tpid)
        .arg(last.xm, QDir::toNativeSeparators(last.pzpath));
}

void CapturePage::onDeleteLastClicked() {
    m_ctx.attempt([&] {
        const std::optional<RosterRow> last = RosterStore(m_ctx.db).lastAdded();
        if (!last)
            return;
        if (!m_ctx.hooks.confirm(deleteLastQuestion(*last)))
            return;
        RosterStore(m_ctx.db).deleteLast();
        m_ctx.roster->showByNumber();
        if (m_ctx.roster->isEmpty())
            return;
        rebuildThumbnails();
    });
}

void CapturePage::rebuildThumbnails() {
    m_thumbnails->clear();
    QStringList paths;
    for (const RosterRow& r : m_ctx.roster->model()->rows()) {
        if (QFileInfo(r.pzpath).isFile()) {
            paths << r.pzpath;
            addThumbnail(m_thumbnails, QImage(), Paths::fileNamePart(r.pzpath));
        }
    }
    // The pictures arrive from worker threads; the list is usable meanwhile.
    m_thumbs->load(paths, DeviceSize(m_preview, m_preview->size()));
}

void CapturePage::onRenumberClicked() {
    m_ctx.attempt([&] { RosterStore(m_ctx.db).renumber(); });
}
