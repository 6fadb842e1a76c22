/*
 * Builds the draw screen's appearance page: font size, family and colour, the title text and
 * position, the photo frame's position and size, stretching, the frame's background picture, the
 * sign-in wall switch, a live stage preview and a font sample. loadPage reads the stored look,
 * shows it in the widgets and keeps a copy in m_loaded. Every later edit runs fieldsEdited, which
 * holds the font size within the screen's width and hands the widgets' values to the stage.
 * Dragging in the stage writes positions back into the fields. saveEdits stores fields() and
 * refreshes the copy that hasUnsavedEdits compares against.
 */
#include "drawsetup/ui/fontpage.h"

#include "drawsetup/look/lookfields.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "datastore/settingsstore.h"
#include "drawsetup/look/backgroundpicture.h"
#include "drawsetup/look/looksettings.h"
#include "drawsetup/ui/colorgrid.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/keyfilter.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "stage/stagelayout.h"
#include "stage/stagepreview.h"

#include <QCheckBox>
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

// Compares field by field, all as strings except colour and stretch, so "050" against "50" counts
// as an edit. The sign-in wall switch is not compared.
bool sameLook(const LookFields& a, const LookFields& b) {
    return a.ztdx == b.ztdx && a.ztlx == b.ztlx && a.ztys == b.ztys &&
           a.title.btmc == b.title.btmc && a.title.leftr == b.title.leftr &&
           a.title.topr == b.title.topr && a.frame.zpleft == b.frame.zpleft &&
           a.frame.zptop == b.frame.zptop && a.frame.zpcd == b.frame.zpcd &&
           a.frame.zpkd == b.frame.zpkd && a.stretch == b.stretch && a.zppath == b.zppath;
}

// Position and size fields let a minus sign through, with the beep kept off.
QLineEdit* positionField(QWidget* parent, const char* name, const QString& text) {
    QLineEdit* e = edit(parent, name, text);
    NumberKeyFilter::install(e, {/*beep*/ false, /*minus*/ true, nullptr});
    return e;
}

// An empty path gives a null image without opening anything. Auto transform turns the picture by
// its orientation metadata, and a file that cannot be read also yields a null image.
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
    auto* fontGroup = new QGroupBox(QStringLiteral("奖项字体设置"), this);
    m_sizeBox = new QComboBox(fontGroup);
    m_sizeBox->setObjectName(QStringLiteral("sizeBox"));
    m_sizeBox->setEditable(true);
    // Without a completer, typing 1 into the editable box is not completed to 10 or another listed
    // size. Sizes outside the list can still be typed.
    m_sizeBox->setCompleter(nullptr);
    m_sizeBox->setMaxVisibleItems(20);
    for (int s = 10; s <= 53; ++s)
        m_sizeBox->addItem(QString::number(s));
    for (int s : {60, 61, 62, 70, 71})
        m_sizeBox->addItem(QString::number(s));
    m_sizeBox->setCurrentText(defaults.ztdx);
    m_fontBox = new QComboBox(fontGroup);
    m_fontBox->setObjectName(QStringLiteral("fontBox"));
    m_fontBox->setEditable(true);
    m_fontBox->setCompleter(nullptr);
    m_fontBox->setMaxVisibleItems(22);
    m_fontBox->addItems(
        {QStringLiteral("仿宋_GB2312"), QStringLiteral("黑体"), QStringLiteral("宋体")});
    m_fontBox->setCurrentText(defaults.ztlx);
    m_colours = new ColorGrid(fontGroup);
    m_colours->setObjectName(QStringLiteral("colours"));
    // The preview gets a line of its own under the boxes, wide and high
    // enough for the largest sizes.
    m_sampleLabel = new QLabel(QStringLiteral("测试字样式！"), this);
    m_sampleLabel->setObjectName(QStringLiteral("sampleLabel"));
    m_sampleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = m_sampleLabel->font();
    bold.setBold(true);
    m_sampleLabel->setFont(bold);
    // Wide or high samples are cut, never pushing the page past the screen.
    m_sampleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* f = new QFormLayout(fontGroup);
    f->addRow(QStringLiteral("字体大小"), m_sizeBox);
    f->addRow(QStringLiteral("字体类型"), m_fontBox);
    f->addRow(QStringLiteral("字体颜色"), m_colours);

    auto* titleBox = new QGroupBox(QStringLiteral("抽奖界面标题设置"), this);
    m_titleEdit = edit(titleBox, "titleEdit", defaults.title.btmc);
    m_titleLeftEdit = positionField(titleBox, "titleLeftEdit", defaults.title.leftr);
    m_titleTopEdit = positionField(titleBox, "titleTopEdit", defaults.title.topr);
    auto* t = new QFormLayout(titleBox);
    t->addRow(QStringLiteral("抽奖界面标题"), m_titleEdit);
    t->addRow(QStringLiteral("左边距(X)"), m_titleLeftEdit);
    t->addRow(QStringLiteral("上边距(Y)"), m_titleTopEdit);
    m_titleDefaultsButton = button(titleBox, "titleDefaultsButton", QStringLiteral("恢复默认值"));
    t->addRow(m_titleDefaultsButton);

    auto* photoBox = new QGroupBox(QStringLiteral("抽奖界面照片位置设置"), this);
    m_photoLeftEdit = positionField(photoBox, "photoLeftEdit", defaults.frame.zpleft);
    m_photoTopEdit = positionField(photoBox, "photoTopEdit", defaults.frame.zptop);
    m_photoWidthEdit = positionField(photoBox, "photoWidthEdit", defaults.frame.zpcd);
    m_photoHeightEdit = positionField(photoBox, "photoHeightEdit", defaults.frame.zpkd);
    auto* p = new QFormLayout(photoBox);
    p->addRow(QStringLiteral("照片左边距(X)"), m_photoLeftEdit);
    p->addRow(QStringLiteral("照片上边距(Y)"), m_photoTopEdit);
    p->addRow(QStringLiteral("照片长度"), m_photoWidthEdit);
    p->addRow(QStringLiteral("照片高度"), m_photoHeightEdit);
    m_frameDefaultsButton = button(photoBox, "frameDefaultsButton", QStringLiteral("恢复默认值"));
    p->addRow(m_frameDefaultsButton);

    auto* stretchBox = new QGroupBox(QStringLiteral("照片是否拉升"), this);
    m_stretchRadio = new QRadioButton(QStringLiteral("是"), stretchBox);
    m_stretchRadio->setObjectName(QStringLiteral("stretchRadio"));
    m_stretchRadio->setChecked(true);
    m_noStretchRadio = new QRadioButton(QStringLiteral("否"), stretchBox);
    m_noStretchRadio->setObjectName(QStringLiteral("noStretchRadio"));
    auto* s = new QHBoxLayout(stretchBox);
    s->addWidget(m_stretchRadio);
    s->addWidget(m_noStretchRadio);
    // Read by the draw screen while it is open: stored at the click.
    m_signinWallBox = new QCheckBox(QStringLiteral("待机时显示签到墙"), this);
    m_signinWallBox->setObjectName(QStringLiteral("signinWallBox"));
    m_signinWallBox->setToolTip(
        QStringLiteral("未开始抽奖时，在照片区显示已签到人员的照片、最新签到者和签到人数"));

    auto* backBox = new QGroupBox(QStringLiteral("抽奖界面照片背景图片所在目录"), this);
    m_frameBackgroundEdit = edit(backBox, "frameBackgroundEdit");
    auto* b = new QHBoxLayout(backBox);
    b->addWidget(m_frameBackgroundEdit, 1);
    m_frameBackgroundButton = button(backBox, "frameBackgroundButton", QStringLiteral("照片背景"));
    b->addWidget(m_frameBackgroundButton);

    m_sizeNote = new QLabel(fontGroup);
    m_sizeNote->setObjectName(QStringLiteral("sizeNote"));
    m_sizeNote->setWordWrap(true);
    m_sizeNote->hide();
    f->addRow(m_sizeNote);

    m_stage = new StagePreview(this);
    m_stage->setObjectName(QStringLiteral("stage"));
    auto* hint = new QLabel(
        QStringLiteral("位置和大小以抽奖界面的设计尺寸 995×720 计，与屏幕分辨率无关，"
                       "抽奖界面按屏幕等比放大。可在预览中拖动标题和照片框；奖杯跟着照片框走。"),
        this);
    hint->setObjectName(QStringLiteral("positionHint"));
    hint->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(fontGroup);
    left->addWidget(stretchBox);
    left->addWidget(m_signinWallBox);
    left->addWidget(m_stage, 1);
    left->addWidget(hint);
    auto* right = new QVBoxLayout;
    right->addWidget(titleBox);
    right->addWidget(photoBox);
    right->addWidget(backBox);
    m_saveButton = button(this, "saveButton", QStringLiteral("保存设置"));
    right->addWidget(m_saveButton, 0, Qt::AlignRight);
    right->addWidget(m_sampleLabel); // beside the preview: the page fits a laptop's screen
    right->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addLayout(right, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(row);

    connect(m_saveButton, &QPushButton::clicked, this, &FontPage::onSaveClicked);
    connect(m_signinWallBox, &QCheckBox::clicked, this, &FontPage::onSigninWallClicked);
    connect(m_titleDefaultsButton, &QPushButton::clicked, this, &FontPage::onTitleDefaultsClicked);
    connect(m_frameDefaultsButton, &QPushButton::clicked, this, &FontPage::onFrameDefaultsClicked);
    connect(m_frameBackgroundButton, &QPushButton::clicked, this,
            &FontPage::onFrameBackgroundClicked);
    connect(m_stage, &StagePreview::lookDragged, this, &FontPage::stageDragged);
    connect(m_sizeBox, &QComboBox::currentTextChanged, this, &FontPage::fieldsEdited);
    connect(m_fontBox, &QComboBox::currentTextChanged, this, &FontPage::fieldsEdited);
    connect(m_colours, &ColorGrid::changed, this, &FontPage::fieldsEdited);
    for (QLineEdit* e : {m_titleEdit, m_titleLeftEdit, m_titleTopEdit, m_photoLeftEdit,
                         m_photoTopEdit, m_photoWidthEdit, m_photoHeightEdit})
        connect(e, &QLineEdit::textChanged, this, &FontPage::fieldsEdited);
    // The texts above were set before the connections, so nothing has reached fieldsEdited yet.
    // This one call holds the default size and gives the stage its first look.
    fieldsEdited();
}

// The current family is set aside because clear empties the box. It is put back even when it is
// not among the new names.
void FontPage::setFontNames(const QStringList& names) {
    const QString current = m_fontBox->currentText();
    m_fontBox->clear();
    m_fontBox->addItems(names);
    m_fontBox->setCurrentText(current);
}

void FontPage::showStartupAppearance(const std::optional<Look>& look) {
    // Without a stored row the fields start empty.
    const auto number = [&look](int Look::*field) {
        return look ? QString::number((*look).*field) : QString();
    };
    m_sizeBox->setCurrentText(number(&Look::ztdx));
    m_fontBox->setCurrentText(look ? look->ztlx : QString());
    // Colour is the one field that falls back to a value, Look's own default ztys, instead of
    // being left empty.
    m_colours->setForegroundIndex(look ? look->ztys : Look().ztys);
    m_titleEdit->setText(look ? look->btmc : QString());
    m_titleLeftEdit->setText(number(&Look::leftr));
    m_titleTopEdit->setText(number(&Look::topr));
    m_photoLeftEdit->setText(number(&Look::zpleft));
    m_photoTopEdit->setText(number(&Look::zptop));
    m_photoWidthEdit->setText(number(&Look::zpcd));
    m_photoHeightEdit->setText(number(&Look::zpkd));
}

void FontPage::loadPage() {
    // The order matters here. The background goes into the stage before showLook applies the
    // fields. m_loaded is taken only after showLook, so a size that holdFontSize held down counts
    // as loaded rather than as an unsaved edit.
    m_ctx.attempt([&] {
        const LookFields f = LoadLook(m_ctx.db);
        m_stage->setBackground(readPicture(MediaStore(m_ctx.db).background()));
        showLook(f);
        showPreview(f);
        m_loaded = fields();
        // The sign-in wall switch is read here but kept out of m_loaded; it is false when no flag
        // is stored.
        m_signinWallBox->setChecked(SettingsStore(m_ctx.db).flag(SettingKeys::kSigninWall, false));
    });
}

// The switch is stored straight away and is outside fields(), so neither the save button nor
// hasUnsavedEdits deals with it.
void FontPage::onSigninWallClicked() {
    m_ctx.attempt([&] {
        SettingsStore(m_ctx.db).setFlag(SettingKeys::kSigninWall, m_signinWallBox->isChecked());
    });
}

void FontPage::onSaveClicked() {
    saveEdits();
}

// False until a load has succeeded, since m_loaded stays empty until then.
bool FontPage::hasUnsavedEdits() const {
    return m_loaded && !sameLook(*m_loaded, fields());
}

bool FontPage::saveEdits() {
    const LookFields f = fields();
    LookSaveResult r;
    // A failed attempt returns false before any message or preview change.
    if (!m_ctx.attempt([&] { r = SaveLook(m_ctx.db, f); }))
        return false;
    // A refused save leaves the sample as it was. A failed conversion still updates it, though the
    // look is not reported as saved.
    if (r.kind != LookSaveResult::Kind::Refused)
        showPreview(f);
    if (r.kind == LookSaveResult::Kind::ConversionFailed)
        m_ctx.hooks.error(r.message);
    else
        m_ctx.hooks.info(r.message);
    // Only Saved moves the snapshot; otherwise the fields stay unsaved, and leaving the page asks
    // again.
    if (r.kind != LookSaveResult::Kind::Saved)
        return false;
    m_loaded = f;
    return true;
}

// Fills the three title fields only, unsaved; their textChanged signals carry the change to the
// stage.
void FontPage::onTitleDefaultsClicked() {
    showTitle(DefaultTitle());
}

void FontPage::onFrameDefaultsClicked() {
    showFrame(DefaultFrame());
}

void FontPage::onFrameBackgroundClicked() {
    const QString chosen = FileChooser::chooseLookPicture(m_ctx.hooks, this, m_ctx.installDir);
    if (chosen.isEmpty())
        return;
    // Like the background, the picture is brought into backphoto, so the
    // installation keeps it when the original goes.
    const BackgroundPicture::Choice placed = BackgroundPicture::place(m_ctx.installDir, chosen);
    // On failure the error is shown, and the field and the stage keep their previous picture.
    if (!placed.ok()) {
        m_ctx.hooks.error(placed.error);
        return;
    }
    // The field shows the copy's path with native separators, and that text is what fields() saves
    // as zppath.
    m_frameBackgroundEdit->setText(QDir::toNativeSeparators(placed.path));
    m_stage->setFrameWallpaper(readPicture(placed.path));
}

// Returns the texts as typed, with no checks here; ztys is -1 when no colour is chosen.
LookFields FontPage::fields() const {
    LookFields f;
    f.ztdx = m_sizeBox->currentText();
    f.ztlx = m_fontBox->currentText();
    f.ztys = m_colours->foregroundIndex();
    f.title = {m_titleEdit->text(), m_titleLeftEdit->text(), m_titleTopEdit->text()};
    f.frame = {m_photoLeftEdit->text(), m_photoTopEdit->text(), m_photoWidthEdit->text(),
               m_photoHeightEdit->text()};
    f.stretch = m_stretchRadio->isChecked();
    f.zppath = m_frameBackgroundEdit->text();
    return f;
}

void FontPage::showLook(const LookFields& f) {
    // m_showing stops each setter's signal from running fieldsEdited while half the fields are new
    // and half old, when holdFontSize could judge the size against the old title. The single
    // fieldsEdited at the end sees the whole look.
    m_showing = true;
    m_sizeBox->setCurrentText(f.ztdx);
    m_fontBox->setCurrentText(f.ztlx);
    m_colours->setForegroundIndex(f.ztys);
    showTitle(f.title);
    showFrame(f.frame);
    (f.stretch ? m_stretchRadio : m_noStretchRadio)->setChecked(true);
    m_frameBackgroundEdit->setText(f.zppath);
    m_stage->setFrameWallpaper(readPicture(f.zppath));
    m_showing = false;
    fieldsEdited();
}

void FontPage::showTitle(const TitleFields& t) {
    m_titleEdit->setText(t.btmc);
    m_titleLeftEdit->setText(t.leftr);
    m_titleTopEdit->setText(t.topr);
}

void FontPage::showFrame(const FrameFields& p) {
    m_photoLeftEdit->setText(p.zpleft);
    m_photoTopEdit->setText(p.zptop);
    m_photoWidthEdit->setText(p.zpcd);
    m_photoHeightEdit->setText(p.zpkd);
}

void FontPage::showPreview(const LookFields& f) {
    QString error;
    const PreviewStyle style = PreviewStyleOf(f, &error);
    if (!error.isEmpty())
        return; // the size is no number: the label keeps its font
    QFont font = m_sampleLabel->font();
    font.setFamily(style.family);
    font.setPointSize(style.pointSize);
    m_sampleLabel->setFont(font);
    // Whole lines of the sample, however tall the preview above would like to be.
    m_sampleLabel->setFixedHeight(std::min(QFontMetrics(font).height(), 160));
    QPalette palette = m_sampleLabel->palette();
    palette.setColor(QPalette::WindowText, style.color);
    m_sampleLabel->setPalette(palette);
}

Look FontPage::stageLook() const {
    // Parses in base 10 with a fallback: "12a" or an empty field keeps the stage's current value,
    // so the preview does not jump while a number is half typed.
    const auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const int v = text.toInt(&ok, 10);
        return ok ? v : fallback;
    };
    // Starts from the stage's own look, so any member not set below passes through unchanged.
    Look l = m_stage->look();
    l.ztdx = number(m_sizeBox->currentText(), l.ztdx);
    l.ztlx = m_fontBox->currentText();
    l.ztys = m_colours->foregroundIndex();
    l.btmc = m_titleEdit->text();
    l.leftr = number(m_titleLeftEdit->text(), l.leftr);
    l.topr = number(m_titleTopEdit->text(), l.topr);
    l.zpleft = number(m_photoLeftEdit->text(), l.zpleft);
    l.zptop = number(m_photoTopEdit->text(), l.zptop);
    l.zpcd = number(m_photoWidthEdit->text(), l.zpcd);
    l.zpkd = number(m_photoHeightEdit->text(), l.zpkd);
    l.stretch = m_stretchRadio->isChecked();
    l.zppath = m_frameBackgroundEdit->text();
    return l;
}

void FontPage::fieldsEdited() {
    if (m_showing)
        return;
    // The size is held first, so the stage never gets a title wider than the screen.
    holdFontSize();
    m_stage->setLook(stageLook());
}

void FontPage::holdFontSize() {
    // A size whose title would not fit the screen's width is held to the
    // largest that does; the draw screen would only shrink or cut it.
    bool ok = false;
    const int size = m_sizeBox->currentText().toInt(&ok, 10);
    // A size that is not a number leaves the note as it was, and stageLook falls back to the
    // stage's value.
    if (!ok)
        return;
    // The largest size is worked out from the current look as the stage would show it.
    const int largest = StageLayout::largestTitleSize(stageLook());
    if (size <= largest) {
        m_sizeNote->hide();
        return;
    }
    // For example, 71 with a largest of 58 shows the note naming both numbers and puts 58 in the
    // box.
    m_sizeNote->setText(QStringLiteral("字体大小 %1 会使标题超出抽奖界面的宽度，已改为 %2。")
                            .arg(size)
                            .arg(largest));
    m_sizeNote->show();
    // Signals are blocked so that setting the box does not re-enter fieldsEdited. The caller then
    // gives the stage stageLook, which reads the held size.
    const QSignalBlocker block(m_sizeBox);
    m_sizeBox->setCurrentText(QString::number(largest));
}

void FontPage::stageDragged(const Look& look) {
    m_showing = true; // the stage already shows it
    // Only the title and frame positions come back from a drag; width, height and the other fields
    // stay as typed.
    m_titleLeftEdit->setText(QString::number(look.leftr));
    m_titleTopEdit->setText(QString::number(look.topr));
    m_photoLeftEdit->setText(QString::number(look.zpleft));
    m_photoTopEdit->setText(QString::number(look.zptop));
    m_showing = false;
}
