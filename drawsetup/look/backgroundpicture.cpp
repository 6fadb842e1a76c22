#include "drawsetup/look/backgroundpicture.h"

#include "datastore/dberror.h"
#include "datastore/mediastore.h"
#include "drawsetup/look/looklog.h"
#include "drawsetup/look/workfolderfiles.h"
#include "installpaths/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace BackgroundPicture {

QString readError(const QString& path) {
    const QString fileError = WorkFolderFiles::readError(path);
    if (!fileError.isEmpty())
        return fileError;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A small decode is enough to know the picture reads; JPEG decodes
    // scaled down directly.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 256 || size.height() > 256))
        reader.setScaledSize(size.scaled(256, 256, Qt::KeepAspectRatio));
    if (reader.read().isNull()) {
        return QStringLiteral("无法读取图片“%1”：%2")
            .arg(QDir::toNativeSeparators(path), reader.errorString());
    }
    return QString();
}

Choice place(const QString& installDir, const QString& chosen) {
    const QString error = readError(chosen);
    if (!error.isEmpty())
        return {QString(), error};
    const WorkFolderFiles::Placed placed =
        WorkFolderFiles::place(chosen, Paths::workFolder(installDir, QStringLiteral("backphoto")),
                               WorkFolderFiles::Clash::FreeName);
    if (!placed.ok())
        return {QString(), placed.error};
    return {placed.path, QString(), placed.copied};
}

Choice choose(DbSession& db, const QString& installDir, const QString& chosen) {
    const Choice placed = place(installDir, chosen);
    if (!placed.ok())
        return placed;
    try {
        MediaStore(db).setBackground(placed.path);
    } catch (const DbError&) {
        if (placed.copied)
            QFile::remove(placed.path);
        throw;
    }
    qCInfo(lcLook) << "background picture" << placed.path;
    return {placed.path, QString()};
}

} // namespace BackgroundPicture
