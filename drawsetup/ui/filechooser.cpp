/*
 * Runs a modal open dialog built from a Request: its title, its starting folder, name filters
 * converted from the pipe-separated form, and one or several existing files. The dialog is shown
 * through the hooks, and the selection is returned only when it was accepted.
 */
#include "drawsetup/ui/filechooser.h"

#include "drawsetup/look/dialogfilters.h"
#include "installpaths/paths.h"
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

QString chooseLookPicture(const MessageHooks& hooks, QWidget* parent, const QString& installDir) {
    const QStringList chosen =
        choose(hooks, parent,
               {QString(), Paths::workFolder(installDir, QStringLiteral("backphoto")),
                DialogFilters::kPictures, false});
    // Only one file can be chosen, so the first entry is the whole answer.
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace FileChooser
