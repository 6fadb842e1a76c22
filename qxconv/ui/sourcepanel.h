#pragma once

#include "qxconv/core/batchconverter.h"

#include <QGroupBox>

class PreviewView;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The source side of the converter window ("图片源"): a folder chooser and
// the list of the folder's items, the source preview and its labels.
class SourcePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit SourcePanel(QWidget* parent = nullptr);

    void setFolder(const QString& folder);
    QString folder() const; // with closing separator

    QList<Qxconv::BatchItem> items() const; // every item in list order with its selected state
    int selectedCount() const;
    QString firstSelectedPath() const;
    bool isFolder(const QString& path) const;

    QComboBox* folderCombo;
    QTreeView* fileList;
    QFileSystemModel* model;
    PreviewView* sourcePreview;
    QLabel* selectedFilesLabel;
    QLineEdit* fileNameEdit;
    QPushButton* selectAllButton;
    QLabel* sourceFolderLabel;

private:
    void fillFolderChain();
    void openItem(const QModelIndex& index);
};
