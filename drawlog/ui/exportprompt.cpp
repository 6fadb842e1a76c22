/*
 * Asks for a file with a save dialog opened in the documents folder on "中奖名单.xlsx", writes the
 * winners there through WinnersExport and reports the outcome through the message hooks.
 */
#include "drawlog/ui/exportprompt.h"

#include "drawlog/core/winnersexport.h"
#include "widgets/messagehooks.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace ExportPrompt {

QString run(DbSession& db, const MessageHooks& hooks, QWidget* parent) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to home when no documents folder is known or it is missing.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, kTitle, QDir(folder).filePath(QStringLiteral("中奖名单.xlsx")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(WinnersExport::dialogFilters().split(QStringLiteral(";;")));
    hooks.showModal(dialog);
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString file = dialog.selectedFiles().first();
    // A name without a known suffix gets the chosen filter's suffix, so the format written follows
    // the dialog.
    if (WinnersExport::formatOf(file) == WinnersExport::Format::Unknown)
        file += QLatin1Char('.') + WinnersExport::suffixOfFilter(dialog.selectedNameFilter());
    QString why;
    if (!WinnersExport::write(db, file, &why)) {
        hooks.error(kFailed + why);
        return QString();
    }
    hooks.info(kDone + QDir::toNativeSeparators(file));
    return file;
}

} // namespace ExportPrompt
