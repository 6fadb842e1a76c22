#include "drawsetup/ui/importpage.h"

#include "datastore/dberror.h"
#include "datastore/paths.h"
#include "datastore/rosterstore.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/editor/photopreviewdialog.h"
#include "drawsetup/look/dialogfilters.h"
#include "drawsetup/roster/importreport.h"
#include "drawsetup/roster/photoimport.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/rostersearch.h"
#include "drawsetup/roster/thumbnailloader.h"
#include "drawsetup/ui/conversionchoicedialog.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/rostergrid.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "imaging/photocacherefresh.h"
#include "widgets/sharppixmap.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WidgetKit;

ImportPage::ImportPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    SpeedButton8 = button(this, "SpeedButton8", QStringLiteral("批量导入照片"));
    pg1 = new QProgressBar(this);
    pg1->setObjectName(QStringLiteral("pg1"));
    pg1->setFixedSize(121, 16);
    pg1->setRange(0, 100);
    pg1->setValue(0);
    pg1->setTextVisible(false);
    Label31 = new QLabel(QStringLiteral("..."), this);
    Label31->setObjectName(QStringLiteral("Label31"));
    SpeedButton24 = button(this, "SpeedButton24", QStringLiteral("导入照片之前批量转换"));

    auto* progress = new QVBoxLayout;
    progress->addWidget(pg1);
    progress->addWidget(Label31);
    auto* hints = new QVBoxLayout;
    hints->addWidget(hint(this, QStringLiteral("提示:转换好照片后再点“导入照片”按钮"), Qt::red));
    hints->addWidget(hint(this,
                          QStringLiteral("选择刚才转换后的照片存放目录导入照片。点击批量导入照片"
                                         "按钮后按CTRL+A全选中照片！"),
                          Qt::red));
    auto* bar = new QHBoxLayout;
    bar->addWidget(SpeedButton8);
    bar->addLayout(progress);
    bar->addWidget(SpeedButton24);
    bar->addLayout(hints, 1);

    DBGrid2 = new RosterGrid(context.roster->model(),
                             {{QStringLiteral("tpid"), QStringLiteral("序号"), 37},
                              {QStringLiteral("xm"), QStringLiteral("姓名"), 89},
                              {QStringLiteral("pzpath"), QStringLiteral("图片保存位置"), 202}},
                             this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setFixedWidth(385);
    DBGrid2->setToolTip(QStringLiteral("双击可以放大预览照片！"));
    ImageEnMView2 = new QListWidget(this);
    ImageEnMView2->setObjectName(QStringLiteral("ImageEnMView2"));
    ImageEnMView2->setViewMode(QListView::IconMode);
    ImageEnMView2->setIconSize(QSize(150, 150));
    ImageEnMView2->setResizeMode(QListView::Adjust);
    ImageEnMView2->setMovement(QListView::Static);
    ImageEnMView2->setUniformItemSizes(true);

    auto* left = new QVBoxLayout;
    left->addWidget(hint(this, QStringLiteral("提示：双击下面网格可以放大预览照片！"), Qt::red));
    left->addWidget(DBGrid2, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(ImageEnMView2, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addLayout(body, 1);

    m_thumbs = new ThumbnailLoader(this);
    connect(m_thumbs, &ThumbnailLoader::thumbnailReady, this, [this](int i, const QImage& image) {
        if (QListWidgetItem* item = ImageEnMView2->item(i); item && !image.isNull())
            item->setIcon(
                SharpPixmap(image, ImageEnMView2->iconSize(), ImageEnMView2->devicePixelRatio()));
    });
    connect(SpeedButton8, &QPushButton::clicked, this, &ImportPage::SpeedButton8Click);
    connect(SpeedButton24, &QPushButton::clicked, this, &ImportPage::SpeedButton24Click);
    connect(DBGrid2, &QAbstractItemView::clicked, this, &ImportPage::DBGrid2CellClick);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &ImportPage::DBGrid2DblClick);
    // Only the operator's clicks select a roster row from the wall.
    connect(ImageEnMView2, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ImageEnMView2ImageSelect(ImageEnMView2->row(item)); });
}

ImportPage::~ImportPage() = default;

bool ImportPage::importRunning() const {
    return m_import && m_import->isRunning();
}

void ImportPage::fillWall(const QStringList& paths) {
    ImageEnMView2->clear();
    // A blank picture until the thumbnail arrives keeps every cell at its full size.
    QPixmap blank(ImageEnMView2->iconSize());
    blank.fill(Qt::transparent);
    const QIcon placeholder(blank);
    for (const QString& path : paths)
        new QListWidgetItem(placeholder, Paths::fileNamePart(path), ImageEnMView2);
    m_thumbs->load(paths, DeviceSize(ImageEnMView2, ImageEnMView2->iconSize()));
    if (ImageEnMView2->count() > 0)
        ImageEnMView2->setCurrentRow(0);
}

void ImportPage::refreshThumbnails() {
    m_ctx.roster->showAll();
    QStringList paths;
    for (const RosterRow& r : m_ctx.roster->model()->rows())
        if (QFileInfo(r.pzpath).isFile())
            paths << r.pzpath;
    fillWall(paths);
}

void ImportPage::SpeedButton8Click() {
    if (importRunning())
        return;
    const QStringList files = FileChooser::choose(
        m_ctx.hooks, this, {QString(), QString(), DialogFilters::kImportPictures, true});
    if (files.isEmpty())
        return;
    m_thumbs->cancel();
    ImageEnMView2->clear();
    ConversionChoiceDialog choice(this);
    m_ctx.hooks.showModal(choice);
    if (choice.result() != QDialog::Accepted)
        return;
    ImportFile::Options options;
    options.convert = choice.converts();
    options.resize = choice.fills() ? Imaging::ResizeMode::Fill : Imaging::ResizeMode::Fit;
    if (options.convert) {
        choice.applyChoice(m_ctx.state);
        options.width = m_ctx.state.convertWidthValue();
        options.height = m_ctx.state.convertHeightValue();
        const QString tooLarge = PhotoImport::sizeProblem(options.width, options.height);
        if (!tooLarge.isEmpty()) {
            m_ctx.hooks.error(tooLarge);
            return;
        }
    }
    options.today = QDate::currentDate();
    pg1->setRange(0, int(files.size()));
    pg1->setValue(0);
    SpeedButton8->setEnabled(false);
    delete m_import;
    m_import = new PhotoImport(m_ctx.db, m_ctx.installDir, options, this);
    connect(m_import, &PhotoImport::progress, pg1, &QProgressBar::setValue);
    connect(m_import, &PhotoImport::finished, this, &ImportPage::importDone);
    m_import->start(files);
}

void ImportPage::importDone() {
    SpeedButton8->setEnabled(true);
    const ImportSummary& s = m_import->summary();
    try {
        m_ctx.roster->showAll();
        QStringList paths;
        for (const RosterRow& r : m_ctx.roster->model()->rows())
            paths << r.pzpath;
        fillWall(paths);
        if (m_ctx.displayCache)
            m_ctx.displayCache->refresh(paths);
        pg1->setValue(0);
        Label31->setText(QStringLiteral("总数：") + QString::number(m_ctx.roster->rowCount()));
    } catch (const DbError& e) {
        m_ctx.hooks.error(e.message());
    }
    const ImportReport::Text report = ImportReport::Summarize(s);
    if (report.problems)
        m_ctx.hooks.error(report.text);
    else
        m_ctx.hooks.info(report.text);
    emit importFinished();
}

int ImportPage::currentRow() const {
    const QModelIndex i = DBGrid2->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void ImportPage::DBGrid2CellClick() {
    if (m_ctx.roster->isEmpty())
        return;
    const int index =
        m_ctx.roster->model()->value(currentRow(), QStringLiteral("tpid")).toInt() - 1;
    if (index >= 0 && index < ImageEnMView2->count())
        ImageEnMView2->setCurrentRow(index);
}

void ImportPage::DBGrid2DblClick() {
    if (m_ctx.roster->isEmpty())
        return;
    PhotoPreviewDialog preview(
        m_ctx.roster->model()->value(currentRow(), QStringLiteral("pzpath")).toString(), this);
    preview.hooks = m_ctx.hooks;
    if (preview.loadPicture())
        m_ctx.hooks.showModal(preview);
}

void ImportPage::ImageEnMView2ImageSelect(int index) {
    QListWidgetItem* item = ImageEnMView2->item(index);
    if (!item || m_ctx.roster->isEmpty())
        return;
    QString caption = item->text().trimmed();
    if (const int dot = caption.indexOf(QLatin1Char('.')); dot >= 0)
        caption.truncate(dot);
    for (int r = 0; r < m_ctx.roster->rowCount(); ++r) {
        if (m_ctx.roster->model()
                ->value(r, QStringLiteral("xm"))
                .toString()
                .startsWith(caption, Qt::CaseInsensitive)) {
            DBGrid2->selectRow(r);
            return;
        }
    }
}

void ImportPage::SpeedButton24Click() {
    Launcher::LaunchProgram(m_ctx.programDir, Launcher::kConverter);
}
