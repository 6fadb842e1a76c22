#include "drawsetup/roster/capturesaver.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "drawsetup/roster/rosterlog.h"
#include "imaging/pictureconverter.h"
#include "installpaths/paths.h"
#include "photoimport/photonames.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace CaptureSaver {

QByteArray EncodeJpeg(const QImage& picture, QString* error) {
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("还没有拍照");
        return {};
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false); // baseline
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB888))) {
        if (error)
            *error = writer.errorString();
        return {};
    }
    return data;
}

QString FreePhotoPath(DbSession& db, const QString& installDir, qint64 tpid) {
    for (int attempt = 1;; ++attempt) {
        const QString path = Paths::workFile(installDir, QStringLiteral("photo"),
                                             PhotoNames::CapturedFileName(tpid, attempt));
        if (!RosterStore(db).pathInUse(path))
            return path;
    }
}

Result SavePhoto(DbSession& db, const QString& installDir, const QImage& picture,
                 const QString& enteredName, const QDate& today) {
    Result r;
    const QByteArray jpeg = EncodeJpeg(picture, &r.error);
    if (jpeg.isEmpty())
        return r;
    QString written;
    try {
        Transaction tx(db);
        RosterStore roster(db);
        roster.renumber();
        const qint64 n = roster.highestNumber() + 1;
        const QString path = FreePhotoPath(db, installDir, n);
        if (!Imaging::saveAtomically(path, jpeg, &r.error))
            return r;
        written = path;
        const InsertedPhoto row = roster.insertCaptured({path, enteredName, today}, n);
        tx.commit();
        r.ok = true;
        r.tpid = row.tpid;
        r.pzpath = path;
        r.xm = row.xm;
        r.pdxm = row.pdxm;
        qCInfo(lcRoster) << "captured photo" << n << "as" << path;
    } catch (const DbError& e) {
        r.error = e.message();
        if (!written.isEmpty())
            QFile::remove(written); // no row refers to it
    }
    return r;
}

} // namespace CaptureSaver
