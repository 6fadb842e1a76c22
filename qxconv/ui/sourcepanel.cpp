/*
 * A source picker: a file-system list rooted at one folder, a combo of that folder's parent chain
 * for moving upwards, a small preview, a read-only name box, a select-all button and fixed step
 * labels. setFolder re-roots the list and refills the combo; double-clicking a folder or choosing
 * a combo entry both go through it. items, selectedCount and firstSelectedPath read the rows of
 * the listed folder and their selection state.
 */
#include "qxconv/ui/sourcepanel.h"

#include "qxconv/core/batchtext.h"
#include "qxconv/ui/previewview.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

SourcePanel::SourcePanel(QWidget* parent) : QGroupBox(QStringLiteral("图片源"), parent) {
    folderCombo = new QComboBox(this);
    model = new QFileSystemModel(this);
    // Files and folders are both listed, without the dot entries.
    model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    model->setReadOnly(false); // names can be edited in place (F2)
    // The model covers the whole file system; the list shows one folder of it through its root
    // index.
    model->setRootPath(QDir::rootPath());
    fileList = new QTreeView(this);
    fileList->setModel(model);
    fileList->setRootIsDecorated(false);
    fileList->setItemsExpandable(false);
    fileList->setSortingEnabled(true);
    fileList->sortByColumn(0, Qt::AscendingOrder);
    fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // In-place renaming starts only from the edit key, not from clicks.
    fileList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    fileList->header()->resizeSection(0, 200);

    sourcePreview = new PreviewView(QSize(118, 88), this);
    sourcePreview->setToolTip(QStringLiteral("源图片"));
    selectedFilesLabel = new QLabel(QStringLiteral("选择照片文件"), this);
    fileNameEdit = new QLineEdit(this);
    fileNameEdit->setReadOnly(true);
    fileNameEdit->setToolTip(QStringLiteral("文件名"));
    selectAllButton = new QPushButton(QStringLiteral("选择转换整个目录"), this);
    selectAllButton->setToolTip(QStringLiteral("选择目录中的全部文件"));
    sourceFolderLabel = new QLabel(QStringLiteral("源目录：桌面"), this);

    auto* steps = new QVBoxLayout;
    steps->setSpacing(1);
    for (const char* text :
         {"操作步骤：", "1. 先按“选择转换整个目录”", "2. 在“尺寸大小”中设置长和高",
          "3. 选择类型和颜色", "4. 按“开始转换”"}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setStyleSheet(QStringLiteral("color: blue;"));
        steps->addWidget(label);
    }

    auto* lower = new QGridLayout;
    lower->addWidget(sourcePreview, 0, 0, 4, 1);
    lower->addWidget(selectedFilesLabel, 0, 1);
    lower->addWidget(new QLabel(QStringLiteral("文件名："), this), 1, 1);
    lower->addWidget(fileNameEdit, 2, 1);
    lower->addWidget(selectAllButton, 3, 1);
    lower->addLayout(steps, 0, 2, 4, 1);
    lower->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderCombo);
    layout->addWidget(fileList, 1);
    layout->addLayout(lower);
    layout->addWidget(sourceFolderLabel);

    // Each combo entry carries its folder path as item data.
    connect(folderCombo, &QComboBox::activated, this,
            [this](int i) { setFolder(folderCombo->itemData(i).toString()); });
    connect(fileList, &QTreeView::doubleClicked, this, &SourcePanel::openItem);
}

// The selection is cleared before re-rooting, so rows of the old folder are never counted as
// selected.
void SourcePanel::setFolder(const QString& folder) {
    fileList->clearSelection();
    fileList->setRootIndex(model->index(QDir::cleanPath(folder)));
    fillFolderChain();
}

QString SourcePanel::folder() const {
    return Qxconv::WithTrailingBackslash(model->filePath(fileList->rootIndex()));
}

void SourcePanel::fillFolderChain() {
    folderCombo->clear();
    QStringList chain;
    // The chain is built by climbing to the root; the listed folder /home/u/pics gives /, /home,
    // /home/u, /home/u/pics.
    for (QDir dir(model->filePath(fileList->rootIndex()));;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    for (const QString& path : chain)
        folderCombo->addItem(QDir::toNativeSeparators(path), path);
    // Home is appended after the chain when it is not part of it, so index chain.size() - 1 still
    // names the listed folder.
    if (!chain.contains(QDir::homePath()))
        folderCombo->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    folderCombo->setCurrentIndex(chain.size() - 1);
}

// Double-clicking a file does nothing.
void SourcePanel::openItem(const QModelIndex& index) {
    if (model->isDir(index))
        setFolder(model->filePath(index));
}

// One item per row of the listed folder, in the model's row order, folders included, each marked
// with whether its row is selected.
QList<Qxconv::BatchItem> SourcePanel::items() const {
    QList<Qxconv::BatchItem> list;
    const QModelIndex root = fileList->rootIndex();
    const QItemSelectionModel* selection = fileList->selectionModel();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        list.push_back({model->filePath(index), selection->isRowSelected(row, root)});
    }
    return list;
}

// Counts fully selected rows.
int SourcePanel::selectedCount() const {
    return int(fileList->selectionModel()->selectedRows().size());
}

// Returns the first selected row in row order, or an empty string when nothing is selected.
QString SourcePanel::firstSelectedPath() const {
    for (const Qxconv::BatchItem& item : items())
        if (item.selected)
            return item.path;
    return {};
}

bool SourcePanel::isFolder(const QString& path) const {
    return model->isDir(model->index(path));
}
