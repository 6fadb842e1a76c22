#include "drawsetup/ui/filechooser.h"

#include "drawsetup/look/dialogfilters.h"
#include "widgets/messagehooks.h"

#include <QFileDialog>

namespace FileChooser {

QStringList choose(const MessageHooks& hooks, QWidget* parent, const Request& request) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(DialogFilters::toNameFilters(request.filters));
    hooks.showModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

} // namespace FileChooser
