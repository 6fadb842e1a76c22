#include "drawsetup/ui/checkinpage.h"

#include "checkin/core/checkinservice.h"

#include "checkin/core/checkinserver.h"
#include "checkin/core/lanaddress.h"
#include "checkin/core/qrcode.h"
#include "datastore/checkinstore.h"
#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/settingsstore.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/roster/thumbnailloader.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

const QSize kThumb(96, 96);
constexpr int kCodeSide = 360;
constexpr int kIidRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

QString captionOf(const Arrival& a) {
    return QStringLiteral("%1  %2").arg(a.tpid).arg(a.xm);
}

} // namespace

CheckinPage::CheckinPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    m_server = new CheckinServer(context.installDir, this);
    m_thumbs = new ThumbnailLoader(this);

    m_code = new QLabel(kNotStarted, this);
    m_code->setObjectName(QStringLiteral("CheckinCode"));
    m_code->setFixedSize(kCodeSide, kCodeSide);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setStyleSheet(QStringLiteral("background: white; border: 1px solid #999"));
    m_url = new QLabel(this);
    m_url->setObjectName(QStringLiteral("CheckinUrl"));
    m_url->setTextFormat(Qt::PlainText);
    m_url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_url->setWordWrap(true);
    QFont big = m_url->font();
    big.setPixelSize(16);
    big.setBold(true);
    m_url->setFont(big);

    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("CheckinAddress"));
    m_address->setEditable(true);
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("CheckinPort"));
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(QStringLiteral("自动"));
    m_port->setValue(8080);
    m_uploadsPerAddress = new QSpinBox(this);
    m_uploadsPerAddress->setObjectName(QStringLiteral("CheckinUploadsPerAddress"));
    m_uploadsPerAddress->setRange(1, 1000);
    m_uploadsPerAddress->setValue(CheckinService::Options().uploadBurst);
    m_uploadsPerAddress->setToolTip(
        QStringLiteral("同一个网络地址一次最多能连着提交几次（之后每 6 秒多一次）。"
                       "会场里很多手机共用一个地址时调大些。"));
    m_addressWarning = hint(this, QString(), Qt::red, true);
    m_addressWarning->setObjectName(QStringLiteral("CheckinAddressWarning"));
    m_addressWarning->setWordWrap(true);
    connect(m_address, &QComboBox::currentTextChanged, this, &CheckinPage::warnAboutAddress);
    m_start = button(this, "CheckinStart", QStringLiteral("开始签到"));
    m_stop = button(this, "CheckinStop", QStringLiteral("停止签到"));
    m_allowRepeat = new QCheckBox(QStringLiteral("允许一部手机为多人签到"), this);
    m_allowRepeat->setObjectName(QStringLiteral("CheckinAllowRepeat"));
    m_codeOnScreen = new QCheckBox(QStringLiteral("抽奖屏幕空闲时显示签到二维码"), this);
    m_codeOnScreen->setObjectName(QStringLiteral("CheckinCodeOnScreen"));

    auto* net = new QGridLayout;
    net->addWidget(label(this, QStringLiteral("网络地址")), 0, 0);
    net->addWidget(m_address, 0, 1);
    net->addWidget(m_addressWarning, 1, 0, 1, 2);
    net->addWidget(label(this, QStringLiteral("端口")), 2, 0);
    net->addWidget(m_port, 2, 1);
    net->addWidget(label(this, QStringLiteral("每个地址连续提交")), 3, 0);
    net->addWidget(m_uploadsPerAddress, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    auto* left = new QVBoxLayout;
    left->addWidget(m_code, 0, Qt::AlignHCenter);
    left->addWidget(m_url);
    left->addLayout(net);
    left->addLayout(buttons);
    left->addWidget(m_allowRepeat);
    left->addWidget(m_codeOnScreen);
    left->addWidget(hint(this,
                         QStringLiteral("提示：手机和本机要连在同一个无线网络里，"
                                        "扫码后填写姓名、拍照，就加入抽奖名单了"),
                         Qt::blue, true));
    left->addStretch();

    m_count = label(this, QString());
    m_count->setObjectName(QStringLiteral("CheckinCount"));
    m_arrivals = new QListWidget(this);
    m_arrivals->setObjectName(QStringLiteral("CheckinArrivals"));
    m_arrivals->setViewMode(QListView::IconMode);
    m_arrivals->setIconSize(kThumb);
    m_arrivals->setGridSize(QSize(kThumb.width() + 30, kThumb.height() + 34));
    m_arrivals->setResizeMode(QListView::Adjust);
    m_arrivals->setMovement(QListView::Static);
    m_arrivals->setWordWrap(true);
    m_delete = button(this, "CheckinDelete", QStringLiteral("删除选中的签到"));
    auto* right = new QVBoxLayout;
    right->addWidget(m_count);
    right->addWidget(m_arrivals, 1);
    right->addWidget(m_delete, 0, Qt::AlignRight);

    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addLayout(right, 1);

    connect(m_start, &QPushButton::clicked, this, &CheckinPage::onStartClicked);
    connect(m_stop, &QPushButton::clicked, this, &CheckinPage::onStopClicked);
    connect(m_delete, &QPushButton::clicked, this, &CheckinPage::onDeleteClicked);
    connect(m_allowRepeat, &QCheckBox::clicked, this, &CheckinPage::onAllowRepeatClicked);
    connect(m_codeOnScreen, &QCheckBox::clicked, this, &CheckinPage::onCodeOnScreenClicked);
    connect(m_server, &CheckinServer::arrived, this,
            [this](const Arrival& a) { addArrival(a, true); });
    connect(m_thumbs, &ThumbnailLoader::thumbnailReady, this, [this](int i, const QImage& image) {
        if (QListWidgetItem* item = m_arrivals->item(i); item && !image.isNull())
            item->setIcon(QPixmap::fromImage(image));
    });
    fillAddresses();
    showRunning();
}

CheckinPage::~CheckinPage() {
    m_server->stop(); // no arrival is announced to a page that is going
}

void CheckinPage::fillAddresses() {
    m_address->clear();
    m_address->addItems(LanAddress::Candidates());
    m_address->setCurrentIndex(0);
    warnAboutAddress();
}

void CheckinPage::restoreChoices() {
    // The address, port and uploads of the last start, read once the
    // database is open (the page is made before it is).
    if (m_choicesRestored || m_server->isRunning())
        return;
    m_choicesRestored = ShowingDbErrors(
        [&] {
            SettingsStore settings(m_ctx.db);
            const QString last = settings.text(SettingKeys::kCheckinAddress);
            if (!last.isEmpty())
                m_address->setCurrentText(last);
            m_port->setValue(int(settings.number(SettingKeys::kCheckinPort, m_port->value())));
            m_uploadsPerAddress->setValue(int(settings.number(
                SettingKeys::kCheckinUploadsPerAddress, m_uploadsPerAddress->value())));
        },
        [](const QString&) {});
    warnAboutAddress();
}

void CheckinPage::warnAboutAddress() {
    const QString text = m_address->currentText().trimmed();
    const bool loopback = QHostAddress(text).isLoopback() ||
                          text.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
    m_addressWarning->setText(loopback ? kLoopbackWarning : QString());
    m_addressWarning->setVisible(loopback);
}

void CheckinPage::showRunning() {
    const bool running = m_server->isRunning();
    m_start->setEnabled(!running);
    m_stop->setEnabled(running);
    m_address->setEnabled(!running);
    m_port->setEnabled(!running);
    if (running) {
        m_code->setPixmap(QPixmap::fromImage(QrCode::EncodeScaled(m_server->url(), kCodeSide)));
        m_url->setText(m_server->url());
    } else {
        m_code->setPixmap(QPixmap());
        m_code->setText(kNotStarted);
        m_url->clear();
    }
}

void CheckinPage::enterPage() {
    restoreChoices();
    ShowingDbErrors(
        [&] {
            SettingsStore settings(m_ctx.db);
            m_allowRepeat->setChecked(settings.flag(SettingKeys::kCheckinAllowRepeat, false));
            m_codeOnScreen->setChecked(settings.flag(SettingKeys::kCheckinCodeOnScreen, false));
            const QVector<Arrival> list = CheckinStore(m_ctx.db).list();
            m_thumbs->cancel();
            m_arrivals->clear();
            QStringList paths;
            for (const Arrival& a : list) {
                addArrival(a, false);
                paths << a.pzpath;
            }
            m_thumbs->load(paths, kThumb);
        },
        [&](const QString& message) { qCInfo(lcSetup) << "check-in page not loaded:" << message; });
}

void CheckinPage::addArrival(const Arrival& a, bool loadPicture) {
    auto* item = new QListWidgetItem(captionOf(a), m_arrivals);
    item->setData(kIidRole, a.iid);
    item->setData(kNameRole, a.xm);
    item->setToolTip(a.xm);
    if (loadPicture) {
        const QImage image = ThumbnailLoader::loadOne(a.pzpath, kThumb);
        if (!image.isNull())
            item->setIcon(QPixmap::fromImage(image));
        m_arrivals->scrollToItem(item);
    }
    m_count->setText(QStringLiteral("已签到：%1 人").arg(m_arrivals->count()));
}

void CheckinPage::onStartClicked() {
    if (m_server->isRunning())
        return;
    CheckinServerOptions options;
    options.bindAddress = m_address->currentText().trimmed();
    options.port = m_port->value();
    options.service.uploadBurst = m_uploadsPerAddress->value();
    QString why;
    if (!m_server->start(options, &why)) {
        m_ctx.hooks.error(QStringLiteral("签到没有开启：") + why);
        return;
    }
    m_ctx.attempt([&] {
        SettingsStore settings(m_ctx.db);
        settings.setText(SettingKeys::kCheckinAddress, options.bindAddress);
        settings.setNumber(SettingKeys::kCheckinPort, options.port);
        settings.setNumber(SettingKeys::kCheckinUploadsPerAddress, options.service.uploadBurst);
    });
    showRunning();
    enterPage();
}

void CheckinPage::onStopClicked() {
    m_server->stop();
    showRunning();
}

void CheckinPage::onDeleteClicked() {
    QListWidgetItem* item = m_arrivals->currentItem();
    if (!item || !m_ctx.hooks.confirm(deleteQuestion(item->data(kNameRole).toString())))
        return;
    m_ctx.attempt([&] {
        const QString path = CheckinStore(m_ctx.db).remove(item->data(kIidRole).toLongLong());
        // The photo was this arrival's alone; a file another row names stays.
        if (!path.isEmpty() && !RosterStore(m_ctx.db).pathInUse(path))
            QFile::remove(path);
    });
    enterPage();
}

void CheckinPage::onAllowRepeatClicked() {
    m_ctx.attempt([&] {
        SettingsStore(m_ctx.db).setFlag(SettingKeys::kCheckinAllowRepeat,
                                        m_allowRepeat->isChecked());
        m_server->setAllowRepeat(m_allowRepeat->isChecked());
    });
}

void CheckinPage::onCodeOnScreenClicked() {
    m_ctx.attempt([&] {
        SettingsStore(m_ctx.db).setFlag(SettingKeys::kCheckinCodeOnScreen,
                                        m_codeOnScreen->isChecked());
    });
}
