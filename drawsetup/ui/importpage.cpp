/*
 * Runs batch photo imports into the roster and keeps the roster grid, the thumbnail wall and the
 * count label in step with the database. onImportClicked asks for files and conversion choices,
 * keeps the options in m_options and passes the files to startImport. startImport creates a
 * PhotoImport, arms the cancel button and the Esc shortcut, and emits importStarted. The import's
 * finished signal reaches importDone queued; it rereads the roster, refills the wall, shows the
 * summary and may start a second pass over the files left out for their content.
 */
#include "drawsetup/ui/importpage.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/settingsstore.h"
#include "drawsetup/core/launcher.h"
#include "drawsetup/core/setuplog.h"
#include "drawsetup/core/setupstate.h"
#include "drawsetup/editor/photopreviewdialog.h"
#include "drawsetup/look/dialogfilters.h"
#include "drawsetup/roster/rostermodel.h"
#include "drawsetup/roster/rostersearch.h"
#include "drawsetup/roster/thumbnailloader.h"
#include "drawsetup/ui/conversionchoicedialog.h"
#include "drawsetup/ui/filechooser.h"
#include "drawsetup/ui/rostergrid.h"
#include "drawsetup/ui/setupcontext.h"
#include "drawsetup/ui/widgetkit.h"
#include "imaging/photocacherefresh.h"
#include "installpaths/paths.h"
#include "photoimport/importreport.h"
#include "photoimport/photoimport.h"
#include "widgets/sharppixmap.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace WidgetKit;

ImportPage::ImportPage(SetupContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
    m_importButton = button(this, "importButton", QStringLiteral("批量导入照片"));
    m_cancelButton = button(this, "cancelImportButton", QStringLiteral("取消"));
    m_cancelButton->setToolTip(QStringLiteral("停止导入（Esc）：正在写入的那张照片写完后停止"));
    // The cancel button is visible only between startImport, which shows it, and importDone, which
    // hides it again.
    m_cancelButton->hide();
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setFixedSize(121, 16);
    // This 0 to 100 range holds only until the first import; startImport resets the range to the
    // number of files.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_countLabel = new QLabel(QStringLiteral("..."), this);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_converterButton = button(this, "converterButton", QStringLiteral("导入照片之前批量转换"));

    auto* progress = new QVBoxLayout;
    progress->addWidget(m_progressBar);
    progress->addWidget(m_countLabel);
    auto* hints = new QVBoxLayout;
    hints->addWidget(hint(this, QStringLiteral("提示:转换好照片后再点“导入照片”按钮"), Qt::red));
    hints->addWidget(hint(this,
                          QStringLiteral("选择刚才转换后的照片存放目录导入照片。点击批量导入照片"
                                         "按钮后按CTRL+A全选中照片！"),
                          Qt::red));
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_importButton);
    bar->addWidget(m_cancelButton);
    bar->addLayout(progress);
    bar->addWidget(m_converterButton);
    bar->addLayout(hints, 1);

    // Each column is given as the model field, its header and its width.
    m_rosterGrid = new RosterGrid(context.roster->model(),
                                  {{QStringLiteral("tpid"), QStringLiteral("序号"), 37},
                                   {QStringLiteral("xm"), QStringLiteral("姓名"), 89},
                                   {QStringLiteral("pzpath"), QStringLiteral("图片保存位置"), 202}},
                                  this);
    m_rosterGrid->setObjectName(QStringLiteral("rosterGrid"));
    m_rosterGrid->setFixedWidth(385);
    m_rosterGrid->setToolTip(QStringLiteral("双击可以放大预览照片！"));
    m_thumbnailWall = new QListWidget(this);
    m_thumbnailWall->setObjectName(QStringLiteral("thumbnailWall"));
    m_thumbnailWall->setViewMode(QListView::IconMode);
    m_thumbnailWall->setIconSize(QSize(150, 150));
    m_thumbnailWall->setResizeMode(QListView::Adjust);
    m_thumbnailWall->setMovement(QListView::Static);
    m_thumbnailWall->setUniformItemSizes(true);

    auto* left = new QVBoxLayout;
    left->addWidget(hint(this, QStringLiteral("提示：双击下面网格可以放大预览照片！"), Qt::red));
    left->addWidget(m_rosterGrid, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_thumbnailWall, 1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(bar);
    page->addLayout(body, 1);

    m_thumbs = new ThumbnailLoader(this);
    // Wall row i matches thumbnail i because fillWall creates the items in the same order as the
    // paths it hands to the loader; a null image, or a row that no longer exists after the wall
    // was cleared, leaves the cell as it is.
    connect(m_thumbs, &ThumbnailLoader::thumbnailReady, this, [this](int i, const QImage& image) {
        if (QListWidgetItem* item = m_thumbnailWall->item(i); item && !image.isNull())
            item->setIcon(SharpPixmap(image, m_thumbnailWall->iconSize(),
                                      m_thumbnailWall->devicePixelRatio()));
    });
    connect(m_importButton, &QPushButton::clicked, this, &ImportPage::onImportClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImportPage::onCancelClicked);
    // Esc stops the import from any page of the window (which owns the
    // shortcut); it is armed only while one runs.
    m_escape =
        new QShortcut(QKeySequence(Qt::Key_Escape), window(), nullptr, nullptr, Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &ImportPage::onCancelClicked);
    // The count follows every reading of the roster: the first one at start,
    // after an import, a delete or a clear.
    connect(context.roster->model(), &QAbstractItemModel::modelReset, this,
            &ImportPage::refreshCount);
    connect(m_converterButton, &QPushButton::clicked, this, &ImportPage::onConverterClicked);
    connect(m_rosterGrid, &QAbstractItemView::clicked, this, &ImportPage::onGridClicked);
    connect(m_rosterGrid, &QAbstractItemView::doubleClicked, this,
            &ImportPage::onGridDoubleClicked);
    // Only the operator's clicks select a roster row from the wall.
    connect(m_thumbnailWall, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { onThumbnailSelected(m_thumbnailWall->row(item)); });
}

ImportPage::~ImportPage() = default;

void ImportPage::refreshCount() {
    // On a database error the message is only logged, and the label keeps whatever text it had
    // before.
    ShowingDbErrors(
        [&] {
            m_countLabel->setText(QStringLiteral("总数：") +
                                  QString::number(RosterStore(m_ctx.db).count()));
        },
        [](const QString& message) { qCInfo(lcSetup) << "roster not counted:" << message; });
}

bool ImportPage::importRunning() const {
    // m_import is kept after an import ends, so a null pointer means no import has been started
    // since construction.
    return m_import && m_import->isRunning();
}

void ImportPage::fillWall(const QStringList& paths) {
    m_thumbnailWall->clear();
    // A blank picture until the thumbnail arrives keeps every cell at its full size.
    QPixmap blank(m_thumbnailWall->iconSize());
    blank.fill(Qt::transparent);
    const QIcon placeholder(blank);
    for (const QString& path : paths)
        new QListWidgetItem(placeholder, Paths::fileNamePart(path), m_thumbnailWall);
    // The loader works in the background; the placeholders stay until thumbnailReady replaces them
    // one by one.
    m_thumbs->load(paths, DeviceSize(m_thumbnailWall, m_thumbnailWall->iconSize()));
    // An empty path list leaves the wall with no current row.
    if (m_thumbnailWall->count() > 0)
        m_thumbnailWall->setCurrentRow(0);
}

void ImportPage::refreshThumbnails() {
    // showAll rereads the roster first; rows whose picture file is missing are left off the wall,
    // so here wall rows need not line up one to one with roster rows.
    m_ctx.roster->showAll();
    QStringList paths;
    for (const RosterRow& r : m_ctx.roster->model()->rows())
        if (QFileInfo(r.pzpath).isFile())
            paths << r.pzpath;
    fillWall(paths);
}

void ImportPage::onImportClicked() {
    // A second click while an import runs is ignored, and no file dialog opens.
    if (importRunning())
        return;
    const QStringList files = FileChooser::choose(
        m_ctx.hooks, this, {QString(), QString(), DialogFilters::kImportPictures, true});
    if (files.isEmpty())
        return;
    // Thumbnail loading is stopped and the wall emptied before the choice dialog, so a cancelled
    // choice still leaves the wall empty until the page refills it.
    m_thumbs->cancel();
    m_thumbnailWall->clear();
    ConversionChoiceDialog choice(this);
    m_ctx.hooks.showModal(choice);
    if (choice.result() != QDialog::Accepted)
        return;
    ImportFile::Options options;
    options.convert = choice.converts();
    // The resize mode is set from the dialog even when no conversion is chosen.
    options.resize = choice.fills() ? Imaging::ResizeMode::Fill : Imaging::ResizeMode::Fit;
    if (options.convert) {
        // The choice is written into the shared setup state first, and the width and height are
        // then read back from it, so the import uses exactly the stored values.
        choice.applyChoice(m_ctx.state);
        options.width = m_ctx.state.convertWidthValue();
        options.height = m_ctx.state.convertHeightValue();
        // An empty text means the size is acceptable; otherwise the message is shown and nothing
        // is imported.
        const QString tooLarge = PhotoImport::sizeProblem(options.width, options.height);
        if (!tooLarge.isEmpty()) {
            m_ctx.hooks.error(tooLarge);
            return;
        }
        // Phones that check in later join the roster at the same size.
        m_ctx.attempt([&] {
            SettingsStore(m_ctx.db).setSize(SettingKeys::kRosterPhotoSize,
                                            QSize(options.width, options.height));
        });
    }
    // The date is taken once per click and kept in m_options, so a second pass started from the
    // summary uses the same date.
    options.today = QDate::currentDate();
    m_options = options;
    // The first pass always uses LeaveOut; only the pass started from the summary uses
    // ImportAnyway.
    startImport(files, PhotoImport::SamePicture::LeaveOut);
}

void ImportPage::startImport(const QStringList& files, PhotoImport::SamePicture samePicture) {
    // The range becomes the number of files: with 40 files the bar runs from 0 to 40, and the
    // progress values are read on that scale.
    m_progressBar->setRange(0, int(files.size()));
    m_progressBar->setValue(0);
    m_importButton->setEnabled(false);
    m_cancelButton->show();
    m_cancelButton->setEnabled(true);
    m_escape->setEnabled(true);
    if (m_import)
        m_import->deleteLater(); // its last signal may still be on the stack
    // The new import is a child of this page, and it reads the options from m_options rather than
    // from a parameter.
    m_import = new PhotoImport(m_ctx.db, m_ctx.installDir, m_options, this);
    connect(m_import, &PhotoImport::progress, m_progressBar, &QProgressBar::setValue);
    // Queued: the summary (and what the operator answers) comes after the
    // import has left its own code, never from inside it.
    connect(m_import, &PhotoImport::finished, this, &ImportPage::importDone, Qt::QueuedConnection);
    emit importStarted();
    // Started only after both connections exist, so no progress or finished signal can be missed.
    m_import->start(files, samePicture);
}

void ImportPage::onCancelClicked() {
    if (!importRunning())
        return;
    // Only the button is disabled; Esc still reaches this slot while the import winds down, and
    // cancel is then called again.
    m_cancelButton->setEnabled(false);
    m_import->cancel();
}

void ImportPage::importDone() {
    m_importButton->setEnabled(true);
    m_cancelButton->hide();
    m_escape->setEnabled(false);
    // The summary is read before the roster is reread or anything else changes.
    const ImportSummary s = m_import->summary();
    // A failure inside this block does not stop the count refresh, the importFinished signal or
    // the summary that follow.
    m_ctx.attempt([&] {
        m_ctx.roster->showAll();
        QStringList paths;
        // Unlike refreshThumbnails, every pzpath goes to the wall, and the display cache is
        // refreshed with the same list.
        for (const RosterRow& r : m_ctx.roster->model()->rows())
            paths << r.pzpath;
        fillWall(paths);
        if (m_ctx.displayCache)
            m_ctx.displayCache->refresh(paths);
        m_progressBar->setValue(0);
    });
    refreshCount();
    emit importFinished();
    // Choosing to import anyway starts a new run over the same-content files with the same
    // m_options; its finish comes back through this method.
    if (showSummary(s))
        startImport(ImportReport::SameContentFiles(s), PhotoImport::SamePicture::ImportAnyway);
}

bool ImportPage::showSummary(const ImportSummary& summary) {
    const ImportReport::Text report = ImportReport::Summarize(summary);
    // Without that offer, one plain error or information message is shown, with no buttons to
    // choose from.
    if (!report.offerAnyway) {
        if (report.problems)
            m_ctx.hooks.error(report.text);
        else
            m_ctx.hooks.info(report.text);
        return false;
    }
    // NoButton here means only the two buttons added below appear.
    QMessageBox box(report.problems ? QMessageBox::Critical : QMessageBox::Information,
                    QApplication::applicationName(), report.text, QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("importSummaryBox"));
    box.setDetailedText(report.details); // every file, in a scrolling area
    box.setStyleSheet(
        QStringLiteral("QLabel#qt_msgbox_label { min-width: 420px; }")); // a file a line
    QPushButton* anyway = box.addButton(ImportReport::kImportAnyway, QMessageBox::ActionRole);
    anyway->setObjectName(QStringLiteral("importAnywayButton"));
    QPushButton* close = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(close);
    box.setEscapeButton(close);
    m_ctx.hooks.showModal(box);
    // Esc and the OK button both count as close, so either one returns false.
    return box.clickedButton() == anyway;
}

int ImportPage::currentRow() const {
    const QModelIndex i = m_rosterGrid->currentIndex();
    // When the grid has no current index, the first row is used.
    return i.isValid() ? i.row() : 0;
}

void ImportPage::onGridClicked() {
    if (m_ctx.roster->isEmpty())
        return;
    // The tpid number is one-based, while wall rows start at zero: tpid 3 selects wall row 2, and
    // a number outside the wall does nothing.
    const int index =
        m_ctx.roster->model()->value(currentRow(), QStringLiteral("tpid")).toInt() - 1;
    if (index >= 0 && index < m_thumbnailWall->count())
        m_thumbnailWall->setCurrentRow(index);
}

void ImportPage::onGridDoubleClicked() {
    if (m_ctx.roster->isEmpty())
        return;
    PhotoPreviewDialog preview(
        m_ctx.roster->model()->value(currentRow(), QStringLiteral("pzpath")).toString(), this);
    preview.hooks = m_ctx.hooks;
    // The preview opens only when its picture loads.
    if (preview.loadPicture())
        m_ctx.hooks.showModal(preview);
}

void ImportPage::onThumbnailSelected(int index) {
    QListWidgetItem* item = m_thumbnailWall->item(index);
    if (!item || m_ctx.roster->isEmpty())
        return;
    // The caption is the file name, cut at its first dot: "li.si.jpg" becomes "li". The first
    // roster row whose name starts with it, ignoring case, is selected. A name that begins with a
    // dot gives an empty caption, and that matches the first row.
    QString caption = item->text().trimmed();
    if (const int dot = caption.indexOf(QLatin1Char('.')); dot >= 0)
        caption.truncate(dot);
    for (int r = 0; r < m_ctx.roster->rowCount(); ++r) {
        if (m_ctx.roster->model()
                ->value(r, QStringLiteral("xm"))
                .toString()
                .startsWith(caption, Qt::CaseInsensitive)) {
            m_rosterGrid->selectRow(r);
            return;
        }
    }
}

void ImportPage::onConverterClicked() {
    Launcher::LaunchProgram(m_ctx.programDir, Launcher::kConverter);
}
