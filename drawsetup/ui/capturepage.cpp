#include "drawsetup/ui/capturepage.h"

#include "datastore/dberror.h"
#include "datastore/paths.h"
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
    ImageEnMView1 = new QListWidget(this);
    ImageEnMView1->setObjectName(QStringLiteral("ImageEnMView1"));
    ImageEnMView1->setViewMode(QListView::IconMode);
    ImageEnMView1->setFlow(QListView::TopToBottom);
    ImageEnMView1->setWrapping(false);
    ImageEnMView1->setIconSize(kThumb);
    ImageEnMView1->setFixedWidth(150);

    ImageEnView1 = new PicturePreview(this);
    ImageEnView1->setObjectName(QStringLiteral("ImageEnView1"));
    ImageEnView1->setFixedSize(432, 433);

    auto* group = new QGroupBox(QStringLiteral("拍照参数设置"), this);
    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ListBox1 = new QListWidget(group);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    NoCameraLabel = hint(group, CaptureController::kNoCamera, Qt::red, true);
    NoCameraLabel->setObjectName(QStringLiteral("NoCameraLabel"));
    NoCameraLabel->hide();
    auto* sizeLabels = new QVBoxLayout;
    for (const char* t : {"照片", "像素", "选择"})
        sizeLabels->addWidget(label(group, QString::fromUtf8(t)));
    sizeLabels->addStretch();
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addLayout(sizeLabels);
    sizeRow->addWidget(ListBox1);
    auto* g = new QVBoxLayout(group);
    g->addWidget(label(group, QStringLiteral("视频源")));
    g->addWidget(ComboBox1);
    g->addWidget(NoCameraLabel);
    g->addLayout(sizeRow);
    g->addWidget(
        hint(group, QStringLiteral("提示：像素越高图像越清楚,像素大小和摄像头有关"), Qt::black));

    SpeedButton1 = button(this, "SpeedButton1", QStringLiteral("摄像"));
    SpeedButton1->setCheckable(true);
    Button1 = button(this, "Button1", QStringLiteral("拍照"));
    Button2 = button(this, "Button2", QStringLiteral("删除最后那张"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("ID排序"));
    BitBtn1->hide();

    auto* side = new QVBoxLayout;
    side->addWidget(group);
    side->addWidget(SpeedButton1);
    side->addWidget(Button1);
    side->addWidget(Button2);
    side->addStretch();

    auto* centre = new QVBoxLayout;
    centre->addWidget(ImageEnView1);
    centre->addWidget(hint(this,
                           QStringLiteral("提示：如果不能拍照，请检查一下你的摄像头是否接好，或者"
                                          "关闭其它在用摄像头软件或退出本软件把摄像头\n"
                                          "USB接口换插一下,再开启！"),
                           Qt::blue, true));
    centre->addStretch();

    auto* cameraSheet = new QWidget(this);
    auto* row = new QHBoxLayout(cameraSheet);
    row->addWidget(ImageEnMView1);
    row->addLayout(centre);
    row->addLayout(side, 1);

    // Inner pages: the camera, and the phone check-in.
    pgCapture = new QTabWidget(this);
    pgCapture->setObjectName(QStringLiteral("pgCapture"));
    pgCapture->setTabPosition(QTabWidget::South);
    CheckinSheet = new CheckinPage(context, pgCapture);
    pgCapture->addTab(cameraSheet, QStringLiteral("拍照"));
    pgCapture->addTab(CheckinSheet, QStringLiteral("手机签到"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(pgCapture);
    connect(pgCapture, &QTabWidget::currentChanged, this, [this] {
        if (pgCapture->currentWidget() == CheckinSheet)
            CheckinSheet->enterPage();
    });

    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, &CapturePage::ComboBox1Change);
    connect(SpeedButton1, &QPushButton::clicked, this, &CapturePage::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &CapturePage::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &CapturePage::Button2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &CapturePage::BitBtn1Click);
    connect(ImageEnMView1, &QListWidget::currentRowChanged, this,
            &CapturePage::ImageEnMView1ImageSelect);
    m_thumbs = new ThumbnailLoader(this);
    connect(m_thumbs, &ThumbnailLoader::thumbnailReady, this, [this](int i, const QImage& image) {
        QListWidgetItem* item = ImageEnMView1->item(i);
        if (!item || image.isNull())
            return;
        item->setIcon(SharpPixmap(image, kThumb, ImageEnMView1->devicePixelRatio()));
        item->setData(Qt::UserRole, image);
        if (ImageEnMView1->currentRow() == i)
            ImageEnView1->setPicture(image);
    });
}

CapturePage::~CapturePage() = default;

void CapturePage::setCaptureDevice(CaptureDevice* device) {
    m_controller.reset();
    m_device.reset(device);
    connect(device, &CaptureDevice::frameChanged, this, [this](const QImage& frame) {
        if (SpeedButton1->isChecked())
            ImageEnView1->setPicture(frame);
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
    ComboBox1->clear();
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
    NoCameraLabel->setVisible(names.isEmpty());
    ListVideoFormats();
}

void CapturePage::ListVideoFormats() {
    ListBox1->clear();
    ListBox1->addItems(controller().formatLines(ComboBox1->currentIndex()));
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    controller().stopVideo(); // a change of device stops the video
}

void CapturePage::ComboBox1Change() {
    ListVideoFormats();
}

void CapturePage::SpeedButton1Click() {
    if (!SpeedButton1->isChecked()) {
        controller().stopVideo();
        ImageEnView1->update();
        return;
    }
    QString why;
    if (!controller().startVideo(ComboBox1->currentIndex(), ListBox1->currentRow(), &why)) {
        qCInfo(lcSetup) << "video not started:" << why;
        SpeedButton1->setChecked(false); // no video: the button is up again
        m_ctx.hooks.error(CaptureController::kCheckCamera);
    }
}

void CapturePage::Button1Click() {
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
    ImageEnView1->setPicture(picture);
    NameEntryDialog names(this);
    m_ctx.hooks.showModal(names);
    const CaptureSaver::Result r = CaptureSaver::SavePhoto(m_ctx.db, m_ctx.installDir, picture,
                                                           names.enteredName, QDate::currentDate());
    if (!r.ok) {
        qCWarning(lcSetup) << "photo not stored:" << r.error;
        m_ctx.hooks.error(CaptureController::kCheckCamera);
        return;
    }
    addThumbnail(ImageEnMView1, picture, Paths::fileNamePart(r.pzpath));
    if (m_ctx.displayCache)
        m_ctx.displayCache->refresh({r.pzpath});
}

void CapturePage::ImageEnMView1ImageSelect(int index) {
    if (QListWidgetItem* item = ImageEnMView1->item(index))
        ImageEnView1->setPicture(item->data(Qt::UserRole).value<QImage>());
}

QString CapturePage::deleteLastQuestion(const RosterRow& last) {
    return QStringLiteral("您确定要删除最后一张照片（序号 %1，姓名：%2）吗？\n照片文件“%3”保留。")
        .arg(last.tpid)
        .arg(last.xm, QDir::toNativeSeparators(last.pzpath));
}

void CapturePage::Button2Click() {
    try {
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
    } catch (const DbError& e) {
        qCWarning(lcSetup) << "delete last:" << e.message();
    }
}

void CapturePage::rebuildThumbnails() {
    ImageEnMView1->clear();
    QStringList paths;
    for (const RosterRow& r : m_ctx.roster->model()->rows()) {
        if (QFileInfo(r.pzpath).isFile()) {
            paths << r.pzpath;
            addThumbnail(ImageEnMView1, QImage(), Paths::fileNamePart(r.pzpath));
        }
    }
    // The pictures arrive from worker threads; the list is usable meanwhile.
    m_thumbs->load(paths, DeviceSize(ImageEnView1, ImageEnView1->size()));
}

void CapturePage::BitBtn1Click() {
    try {
        RosterStore(m_ctx.db).renumber();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}
