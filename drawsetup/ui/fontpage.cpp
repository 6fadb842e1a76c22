#include "drawsetup/ui/fontpage.h"

#include "drawsetup/look/lookfields.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "datastore/paths.h"
#include "drawscreen/ui/stagelayout.h"
#include "drawscreen/ui/stagepreview.h"
#include "drawsetup/look/backgroundpicture.h"
#include "drawsetup/look/dialogfilters.h"
#include "drawsetup/look/looksettings.h"
#include "drawsetup/ui/colorgrid.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/keyfilter.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

bool sameLook(const LookFields& a, const LookFields& b) {
    return a.ztdx == b.ztdx && a.ztlx == b.ztlx && a.ztys == b.ztys &&
           a.title.btmc == b.title.btmc && a.title.leftr == b.title.leftr &&
           a.title.topr == b.title.topr && a.frame.zpleft == b.frame.zpleft &&
           a.frame.zptop == b.frame.zptop && a.frame.zpcd == b.frame.zpcd &&
           a.frame.zpkd == b.frame.zpkd && a.stretch == b.stretch && a.zppath == b.zppath;
}

QLineEdit* positionField(QWidget* parent, const char* name, const QString& text) {
    QLineEdit* e = edit(parent, name, text);
    NumberKeyFilter::install(e, {/*beep*/ false, /*minus*/ true, nullptr});
    return e;
}

QImage readPicture(const QString& path) {
    if (path.isEmpty())
        return QImage();
    QImageReader r(path);
    r.setAutoTransform(true);
    return r.read();
}

} // namespace

FontPage::FontPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    // The fields start from the same defaults that "恢复默认值" restores.
    const LookFields defaults;
    auto* fontBox = new QGroupBox(QStringLiteral("奖项字体设置"), this);
    ComboBox3 = new QComboBox(fontBox);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    ComboBox3->setCompleter(nullptr);
    ComboBox3->setMaxVisibleItems(20);
    for (int s = 10; s <= 53; ++s)
        ComboBox3->addItem(QString::number(s));
    for (int s : {60, 61, 62, 70, 71})
        ComboBox3->addItem(QString::number(s));
    ComboBox3->setCurrentText(defaults.ztdx);
    ComboBox4 = new QComboBox(fontBox);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    ComboBox4->setEditable(true);
    ComboBox4->setCompleter(nullptr);
    ComboBox4->setMaxVisibleItems(22);
    ComboBox4->addItems(
        {QStringLiteral("仿宋_GB2312"), QStringLiteral("黑体"), QStringLiteral("宋体")});
    ComboBox4->setCurrentText(defaults.ztlx);
    ColorGrid1 = new ColorGrid(fontBox);
    ColorGrid1->setObjectName(QStringLiteral("ColorGrid1"));
    // The preview gets a line of its own under the boxes, wide and high
    // enough for the largest sizes.
    lys = new QLabel(QStringLiteral("测试字样式！"), this);
    lys->setObjectName(QStringLiteral("lys"));
    lys->setAlignment(Qt::AlignCenter);
    QFont bold = lys->font();
    bold.setBold(true);
    lys->setFont(bold);
    // Wide or high samples are cut, never pushing the page past the screen.
    lys->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* f = new QFormLayout(fontBox);
    f->addRow(QStringLiteral("字体大小"), ComboBox3);
    f->addRow(QStringLiteral("字体类型"), ComboBox4);
    f->addRow(QStringLiteral("字体颜色"), ColorGrid1);

    auto* titleBox = new QGroupBox(QStringLiteral("抽奖界面标题设置"), this);
    Edit18 = edit(titleBox, "Edit18", defaults.title.btmc);
    Edit19 = positionField(titleBox, "Edit19", defaults.title.leftr);
    Edit20 = positionField(titleBox, "Edit20", defaults.title.topr);
    auto* t = new QFormLayout(titleBox);
    t->addRow(QStringLiteral("抽奖界面标题"), Edit18);
    t->addRow(QStringLiteral("左边距(X)"), Edit19);
    t->addRow(QStringLiteral("上边距(Y)"), Edit20);
    BitBtn19 = button(titleBox, "BitBtn19", QStringLiteral("恢复默认值"));
    t->addRow(BitBtn19);

    auto* photoBox = new QGroupBox(QStringLiteral("抽奖界面照片位置设置"), this);
    Edit17 = positionField(photoBox, "Edit17", defaults.frame.zpleft);
    Edit21 = positionField(photoBox, "Edit21", defaults.frame.zptop);
    Edit22 = positionField(photoBox, "Edit22", defaults.frame.zpcd);
    Edit23 = positionField(photoBox, "Edit23", defaults.frame.zpkd);
    auto* p = new QFormLayout(photoBox);
    p->addRow(QStringLiteral("照片左边距(X)"), Edit17);
    p->addRow(QStringLiteral("照片上边距(Y)"), Edit21);
    p->addRow(QStringLiteral("照片长度"), Edit22);
    p->addRow(QStringLiteral("照片高度"), Edit23);
    BitBtn20 = button(photoBox, "BitBtn20", QStringLiteral("恢复默认值"));
    p->addRow(BitBtn20);

    auto* stretchBox = new QGroupBox(QStringLiteral("照片是否拉升"), this);
    rbb1 = new QRadioButton(QStringLiteral("是"), stretchBox);
    rbb1->setObjectName(QStringLiteral("rbb1"));
    rbb1->setChecked(true);
    rbb2 = new QRadioButton(QStringLiteral("否"), stretchBox);
    rbb2->setObjectName(QStringLiteral("rbb2"));
    auto* s = new QHBoxLayout(stretchBox);
    s->addWidget(rbb1);
    s->addWidget(rbb2);

    auto* backBox = new QGroupBox(QStringLiteral("抽奖界面照片背景图片所在目录"), this);
    Edit24 = edit(backBox, "Edit24");
    auto* b = new QHBoxLayout(backBox);
    b->addWidget(Edit24, 1);
    BitBtn22 = button(backBox, "BitBtn22", QStringLiteral("照片背景"));
    b->addWidget(BitBtn22);

    m_sizeNote = new QLabel(fontBox);
    m_sizeNote->setObjectName(QStringLiteral("sizeNote"));
    m_sizeNote->setWordWrap(true);
    m_sizeNote->hide();
    f->addRow(m_sizeNote);

    m_stage = new StagePreview(this);
    m_stage->setObjectName(QStringLiteral("stage"));
    auto* hint =
        new QLabel(QStringLiteral("位置和大小以抽奖界面的设计尺寸 995×720 计，与屏幕分辨率无关，"
                                  "抽奖界面按屏幕等比放大。可在预览中拖动标题、照片框和奖杯。"),
                   this);
    hint->setObjectName(QStringLiteral("positionHint"));
    hint->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(fontBox);
    left->addWidget(stretchBox);
    left->addWidget(m_stage, 1);
    left->addWidget(hint);
    auto* right = new QVBoxLayout;
    right->addWidget(titleBox);
    right->addWidget(photoBox);
    right->addWidget(backBox);
    SpeedButton9 = button(this, "SpeedButton9", QStringLiteral("保存设置"));
    right->addWidget(SpeedButton9, 0, Qt::AlignRight);
    right->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addWidget(lys);

    connect(SpeedButton9, &QPushButton::clicked, this, &FontPage::SpeedButton9Click);
    connect(BitBtn19, &QPushButton::clicked, this, &FontPage::BitBtn19Click);
    connect(BitBtn20, &QPushButton::clicked, this, &FontPage::BitBtn20Click);
    connect(BitBtn22, &QPushButton::clicked, this, &FontPage::BitBtn22Click);
    connect(m_stage, &StagePreview::lookDragged, this, &FontPage::stageDragged);
    connect(ComboBox3, &QComboBox::currentTextChanged, this, &FontPage::fieldsEdited);
    connect(ComboBox4, &QComboBox::currentTextChanged, this, &FontPage::fieldsEdited);
    connect(ColorGrid1, &ColorGrid::changed, this, &FontPage::fieldsEdited);
    for (QLineEdit* e : {Edit18, Edit19, Edit20, Edit17, Edit21, Edit22, Edit23})
        connect(e, &QLineEdit::textChanged, this, &FontPage::fieldsEdited);
    fieldsEdited();
}

void FontPage::setFontNames(const QStringList& names) {
    const QString current = ComboBox4->currentText();
    ComboBox4->clear();
    ComboBox4->addItems(names);
    ComboBox4->setCurrentText(current);
}

void FontPage::showStartupAppearance(const std::optional<Look>& look) {
    // Without a stored row the fields start empty.
    const auto number = [&look](int Look::*field) {
        return look ? QString::number((*look).*field) : QString();
    };
    ComboBox3->setCurrentText(number(&Look::ztdx));
    ComboBox4->setCurrentText(look ? look->ztlx : QString());
    ColorGrid1->setForegroundIndex(look ? look->ztys : 1);
    Edit18->setText(look ? look->btmc : QString());
    Edit19->setText(number(&Look::leftr));
    Edit20->setText(number(&Look::topr));
    Edit17->setText(number(&Look::zpleft));
    Edit21->setText(number(&Look::zptop));
    Edit22->setText(number(&Look::zpcd));
    Edit23->setText(number(&Look::zpkd));
}

void FontPage::loadPage() {
    try {
        const LookFields f = LoadLook(m_ctx.db);
        m_stage->setBackground(readPicture(MediaStore(m_ctx.db).background()));
        showLook(f);
        showPreview(f);
        m_loaded = fields();
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
}

void FontPage::SpeedButton9Click() {
    saveEdits();
}

bool FontPage::hasUnsavedEdits() const {
    return m_loaded && !sameLook(*m_loaded, fields());
}

bool FontPage::saveEdits() {
    const LookFields f = fields();
    try {
        const LookSaveResult r = SaveLook(m_ctx.db, f);
        if (r.kind != LookSaveResult::Kind::Refused)
            showPreview(f);
        if (r.kind == LookSaveResult::Kind::ConversionFailed)
            m_ctx.hooks.error(r.message);
        else
            m_ctx.hooks.info(r.message);
        if (r.kind != LookSaveResult::Kind::Saved)
            return false;
        m_loaded = f;
        return true;
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
        return false;
    }
}

void FontPage::BitBtn19Click() {
    showTitle(DefaultTitle());
}

void FontPage::BitBtn20Click() {
    showFrame(DefaultFrame());
}

void FontPage::BitBtn22Click() {
    const QStringList chosen = FileChooser::choose(
        m_ctx.hooks, this,
        {QString(), Paths::workFolder(m_ctx.installDir, QStringLiteral("backphoto")),
         DialogFilters::kPictures, false});
    if (chosen.isEmpty())
        return;
    // Like the background, the picture is brought into backphoto, so the
    // installation keeps it when the original goes.
    const BackgroundPicture::Choice placed =
        BackgroundPicture::place(m_ctx.installDir, chosen.first());
    if (!placed.ok()) {
        m_ctx.hooks.error(placed.error);
        return;
    }
    Edit24->setText(QDir::toNativeSeparators(placed.path));
    m_stage->setFrameWallpaper(readPicture(placed.path));
}

LookFields FontPage::fields() const {
    LookFields f;
    f.ztdx = ComboBox3->currentText();
    f.ztlx = ComboBox4->currentText();
    f.ztys = ColorGrid1->foregroundIndex();
    f.title = {Edit18->text(), Edit19->text(), Edit20->text()};
    f.frame = {Edit17->text(), Edit21->text(), Edit22->text(), Edit23->text()};
    f.stretch = rbb1->isChecked();
    f.zppath = Edit24->text();
    return f;
}

void FontPage::showLook(const LookFields& f) {
    m_showing = true;
    ComboBox3->setCurrentText(f.ztdx);
    ComboBox4->setCurrentText(f.ztlx);
    ColorGrid1->setForegroundIndex(f.ztys);
    showTitle(f.title);
    showFrame(f.frame);
    (f.stretch ? rbb1 : rbb2)->setChecked(true);
    Edit24->setText(f.zppath);
    m_stage->setFrameWallpaper(readPicture(f.zppath));
    m_showing = false;
    fieldsEdited();
}

void FontPage::showTitle(const TitleFields& t) {
    Edit18->setText(t.btmc);
    Edit19->setText(t.leftr);
    Edit20->setText(t.topr);
}

void FontPage::showFrame(const FrameFields& p) {
    Edit17->setText(p.zpleft);
    Edit21->setText(p.zptop);
    Edit22->setText(p.zpcd);
    Edit23->setText(p.zpkd);
}

void FontPage::showPreview(const LookFields& f) {
    QString error;
    const PreviewStyle style = PreviewStyleOf(f, &error);
    if (!error.isEmpty())
        return; // the size is no number: the label keeps its font
    QFont font = lys->font();
    font.setFamily(style.family);
    font.setPointSize(style.pointSize);
    lys->setFont(font);
    lys->setMinimumHeight(std::min(QFontMetrics(font).height(), 160));
    QPalette palette = lys->palette();
    palette.setColor(QPalette::WindowText, style.color);
    lys->setPalette(palette);
}

Look FontPage::stageLook() const {
    const auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const int v = text.toInt(&ok, 10);
        return ok ? v : fallback;
    };
    Look l = m_stage->look();
    l.ztdx = number(ComboBox3->currentText(), l.ztdx);
    l.ztlx = ComboBox4->currentText();
    l.ztys = ColorGrid1->foregroundIndex();
    l.btmc = Edit18->text();
    l.leftr = number(Edit19->text(), l.leftr);
    l.topr = number(Edit20->text(), l.topr);
    l.zpleft = number(Edit17->text(), l.zpleft);
    l.zptop = number(Edit21->text(), l.zptop);
    l.zpcd = number(Edit22->text(), l.zpcd);
    l.zpkd = number(Edit23->text(), l.zpkd);
    l.stretch = rbb1->isChecked();
    l.zppath = Edit24->text();
    return l;
}

void FontPage::fieldsEdited() {
    if (m_showing)
        return;
    holdFontSize();
    m_stage->setLook(stageLook());
}

void FontPage::holdFontSize() {
    // A size whose title would not fit the screen's width is held to the
    // largest that does; the draw screen would only shrink or cut it.
    bool ok = false;
    const int size = ComboBox3->currentText().toInt(&ok, 10);
    if (!ok)
        return;
    const int largest = StageLayout::largestTitleSize(stageLook());
    if (size <= largest) {
        m_sizeNote->hide();
        return;
    }
    m_sizeNote->setText(QStringLiteral("字体大小 %1 会使标题超出抽奖界面的宽度，已改为 %2。")
                            .arg(size)
                            .arg(largest));
    m_sizeNote->show();
    const QSignalBlocker block(ComboBox3);
    ComboBox3->setCurrentText(QString::number(largest));
}

void FontPage::stageDragged(const Look& look) {
    m_showing = true; // the stage already shows it
    Edit19->setText(QString::number(look.leftr));
    Edit20->setText(QString::number(look.topr));
    Edit17->setText(QString::number(look.zpleft));
    Edit21->setText(QString::number(look.zptop));
    m_showing = false;
}
