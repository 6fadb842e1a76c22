#include "drawsetup/ui/fontpage.h"

#include "drawsetup/look/lookfields.h"

#include "datastore/dberror.h"
#include "datastore/paths.h"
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

    auto* left = new QVBoxLayout;
    left->addWidget(fontBox);
    left->addWidget(stretchBox);
    left->addStretch();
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
    page->addWidget(lys, 1);

    connect(SpeedButton9, &QPushButton::clicked, this, &FontPage::SpeedButton9Click);
    connect(BitBtn19, &QPushButton::clicked, this, &FontPage::BitBtn19Click);
    connect(BitBtn20, &QPushButton::clicked, this, &FontPage::BitBtn20Click);
    connect(BitBtn22, &QPushButton::clicked, this, &FontPage::BitBtn22Click);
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
    const QString error = BackgroundPicture::readError(chosen.first());
    if (!error.isEmpty()) {
        m_ctx.hooks.error(error);
        return;
    }
    Edit24->setText(QDir::toNativeSeparators(chosen.first()));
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
    ComboBox3->setCurrentText(f.ztdx);
    ComboBox4->setCurrentText(f.ztlx);
    ColorGrid1->setForegroundIndex(f.ztys);
    showTitle(f.title);
    showFrame(f.frame);
    (f.stretch ? rbb1 : rbb2)->setChecked(true);
    Edit24->setText(f.zppath);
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
    lys->setMinimumHeight(QFontMetrics(font).height());
    QPalette palette = lys->palette();
    palette.setColor(QPalette::WindowText, style.color);
    lys->setPalette(palette);
}
