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
    ShellComboBox1 = new QComboBox(this);
    model = new QFileSystemModel(this);
    model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    model->setReadOnly(false); // names can be edited in place (F2)
    model->setRootPath(QDir::rootPath());
    ShellListView1 = new QTreeView(this);
    ShellListView1->setModel(model);
    ShellListView1->setRootIsDecorated(false);
    ShellListView1->setItemsExpandable(false);
    ShellListView1->setSortingEnabled(true);
    ShellListView1->sortByColumn(0, Qt::AscendingOrder);
    ShellListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShellListView1->setEditTriggers(QAbstractItemView::EditKeyPressed);
    ShellListView1->header()->resizeSection(0, 200);

    SourceImageEnView = new PreviewView(QSize(118, 88), this);
    SourceImageEnView->setToolTip(QStringLiteral("源图片"));
    SelectedFilesLabel = new QLabel(QStringLiteral("选择照片文件"), this);
    edtInputFilename = new QLineEdit(this);
    edtInputFilename->setReadOnly(true);
    edtInputFilename->setToolTip(QStringLiteral("文件名"));
    btnSelectAll = new QPushButton(QStringLiteral("选择转换整个目录"), this);
    btnSelectAll->setToolTip(QStringLiteral("选择目录中的全部文件"));
    InputFolderLabel = new QLabel(QStringLiteral("源目录：桌面"), this);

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
    lower->addWidget(SourceImageEnView, 0, 0, 4, 1);
    lower->addWidget(SelectedFilesLabel, 0, 1);
    lower->addWidget(new QLabel(QStringLiteral("文件名："), this), 1, 1);
    lower->addWidget(edtInputFilename, 2, 1);
    lower->addWidget(btnSelectAll, 3, 1);
    lower->addLayout(steps, 0, 2, 4, 1);
    lower->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ShellComboBox1);
    layout->addWidget(ShellListView1, 1);
    layout->addLayout(lower);
    layout->addWidget(InputFolderLabel);

    connect(ShellComboBox1, &QComboBox::activated, this,
            [this](int i) { setFolder(ShellComboBox1->itemData(i).toString()); });
    connect(ShellListView1, &QTreeView::doubleClicked, this, &SourcePanel::openItem);
}

void SourcePanel::setFolder(const QString& folder) {
    ShellListView1->clearSelection();
    ShellListView1->setRootIndex(model->index(QDir::cleanPath(folder)));
    fillFolderChain();
}

QString SourcePanel::folder() const {
    return Qxconv::WithTrailingBackslash(model->filePath(ShellListView1->rootIndex()));
}

void SourcePanel::fillFolderChain() {
    ShellComboBox1->clear();
    QStringList chain;
    for (QDir dir(model->filePath(ShellListView1->rootIndex()));;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    for (const QString& path : chain)
        ShellComboBox1->addItem(QDir::toNativeSeparators(path), path);
    if (!chain.contains(QDir::homePath()))
        ShellComboBox1->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    ShellComboBox1->setCurrentIndex(chain.size() - 1);
}

void SourcePanel::openItem(const QModelIndex& index) {
    if (model->isDir(index))
        setFolder(model->filePath(index));
}

QList<Qxconv::BatchItem> SourcePanel::items() const {
    QList<Qxconv::BatchItem> list;
    const QModelIndex root = ShellListView1->rootIndex();
    const QItemSelectionModel* selection = ShellListView1->selectionModel();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        list.push_back({model->filePath(index), selection->isRowSelected(row, root)});
    }
    return list;
}

int SourcePanel::selectedCount() const {
    return int(ShellListView1->selectionModel()->selectedRows().size());
}

QString SourcePanel::firstSelectedPath() const {
    for (const Qxconv::BatchItem& item : items())
        if (item.selected)
            return item.path;
    return {};
}

bool SourcePanel::isFolder(const QString& path) const {
    return model->isDir(model->index(path));
}
