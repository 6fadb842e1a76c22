/*
 * Imports one picture in two steps. Prepare decodes it with PictureCheck, then converts it to JPEG
 * or copies it unchanged into a temporary file. Commit or CommitNamed then opens a Transaction,
 * renumbers the roster, inserts a row numbered one past the highest, moves the temporary file to
 * its photo path and commits. A failed move leaves the transaction uncommitted, and a failed
 * commit removes the moved file before rethrowing. FreePhotoPath finds an unused numbered photo
 * name for callers that choose their own target.
 */
#include "photoimport/importfile.h"

#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/transaction.h"
#include "imaging/pictureconverter.h"
#include "installpaths/paths.h"
#include "photoimport/importlog.h"
#include "photoimport/photonames.h"

#include <QFile>

namespace ImportFile {

QString TargetPath(const QString& installDir, const QString& source, const Options& options) {
    return Paths::workFile(installDir, QStringLiteral("photo"),
                           PhotoNames::ImportedFileName(source, options.convert));
}

Prepared Prepare(const QString& source, const QString& tempFile, const Options& options) {
    Prepared p;
    p.source = source;
    p.tempFile = tempFile;
    const PictureCheck::Outcome check = PictureCheck::Decode(source, options.pixelLimit);
    if (!check.ok) {
        p.reason = check.reason;
        // Multiplied in 64 bits so that, say, 70000 x 70000 (4.9e9 pixels) cannot overflow before
        // it is compared with the limit.
        p.tooLarge =
            quint64(check.size.width()) * quint64(check.size.height()) > options.pixelLimit;
        return p;
    }
    if (options.convert) {
        Imaging::ConvertOptions o;
        o.type = Imaging::OutputType::Jpeg;
        // Quality 95 and point sampling (filter None) are fixed; only size, resize mode, dpi and
        // pixel limit come from Options.
        o.jpegQuality = 95;
        o.resize = options.resize;
        o.filter = Imaging::ResampleFilter::None;
        o.width = options.width;
        o.height = options.height;
        o.dpi = options.dpi;
        o.pixelLimit = options.pixelLimit;
        const Imaging::ConvertResult r = Imaging::convertPicture(source, tempFile, o);
        p.ok = r.ok();
        p.reason = r.reason;
        p.tooLarge = r.status == Imaging::ConvertResult::Status::TooLarge;
        p.writeFailed = r.status == Imaging::ConvertResult::Status::WriteFailed;
    } else {
        // QFile::copy refuses to overwrite an existing file, so a leftover at tempFile is removed
        // first.
        QFile::remove(tempFile);
        QFile in(source);
        p.ok = in.copy(tempFile);
        if (!p.ok) {
            p.reason = in.errorString();
            p.writeFailed = true;
        }
    }
    return p;
}

namespace {

// Puts the prepared picture at target, replacing what is there.
bool moveInto(const QString& tempFile, const QString& target, QString* reason) {
    // An existing file at the target is replaced; when it cannot be removed, the move fails with a
    // reason that names the target.
    if (QFile::exists(target) && !QFile::remove(target)) {
        *reason = QStringLiteral("无法替换“%1”").arg(target);
        return false;
    }
    QFile file(tempFile);
    if (file.rename(target))
        return true;
    // Across file systems the rename copies and its error says little: copy
    // again through a file of our own, so that the system's reason (a full
    // disk, say) is the one reported.
    QFile::remove(target);
    QFile in(tempFile);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly)) {
        *reason = in.errorString();
        return false;
    }
    if (!out.open(QIODevice::WriteOnly)) {
        *reason = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        // Each 1 MiB chunk is written until it is done or a write returns 0 or less. It is then
        // flushed, so that out's errorString holds the system's reason.
        const QByteArray chunk = in.read(1 << 20);
        qint64 written = 0;
        while (written < chunk.size()) { // a short write is followed by the one that says why
            const qint64 n = out.write(chunk.constData() + written, chunk.size() - written);
            if (n <= 0)
                break;
            written += n;
        }
        if (written != chunk.size() || !out.flush()) {
            *reason = out.errorString();
            out.close();
            QFile::remove(target); // no half file
            return false;
        }
    }
    out.close();
    // close writes out whatever is still buffered; an error there also fails the move and removes
    // the partial target.
    if (out.error() != QFileDevice::NoError) {
        *reason = out.errorString();
        QFile::remove(target);
        return false;
    }
    in.close();
    // The temporary file goes only after a successful copy; on failure insertAndMove removes it.
    QFile::remove(tempFile);
    return true;
}

} // namespace

namespace {

// Inside the caller's transaction tx: renumbers, inserts the row, moves the
// picture into place and commits. Nothing stays behind when a step fails.
Outcome insertAndMove(DbSession& db, Transaction& tx, const Prepared& prepared, const QString& xm,
                      const TargetFor& target, const Options& options) {
    Outcome out;
    out.source = prepared.source;
    RosterStore roster(db);
    // Renumbers first, then takes highestNumber + 1: when the highest number after renumbering is
    // 7, the new row gets 8.
    roster.renumber();
    const qint64 n = roster.highestNumber() + 1;
    // The target is asked for with the new number before the row exists, so the number can go into
    // the file name.
    const QString path = target(db, n);
    // The row is inserted before the picture moves; if the move fails, the commit below is never
    // reached.
    const InsertedPhoto row = roster.insertImported({path, xm, options.today}, n);
    if (!moveInto(prepared.tempFile, path, &out.reason)) {
        QFile::remove(prepared.tempFile);
        return out; // rolled back: no row without its picture
    }
    try {
        // If the commit throws after the move, the moved picture is deleted and the error is
        // passed on, so the roster and the photo folder stay as before.
        tx.commit();
    } catch (const DbError&) {
        QFile::remove(path); // no row refers to it
        throw;
    }
    out.status = Status::Imported;
    out.tpid = row.tpid;
    out.iid = row.iid;
    out.pzpath = path;
    out.xm = row.xm;
    qCDebug(lcImport) << "imported" << prepared.source << "as" << n << path;
    return out;
}

} // namespace

Outcome Commit(DbSession& db, const QString& installDir, const Prepared& prepared,
               const Options& options) {
    Outcome out;
    out.source = prepared.source;
    if (!prepared.ok) {
        out.reason = prepared.reason;
        return out;
    }
    // Sources for which ImportedFileName gives the same name share one target, so the second of
    // them is reported as Duplicate.
    const QString target = TargetPath(installDir, prepared.source, options);
    Transaction tx(db);
    // The lookup runs inside the transaction, so the check and the insert see the same roster.
    if (RosterStore(db).pathInUse(target)) {
        // The temporary file is removed for a duplicate as well, so none outlives the outcome.
        QFile::remove(prepared.tempFile);
        out.status = Status::Duplicate;
        return out;
    }
    // The lambda ignores the number: Commit's target depends only on the source's file name.
    return insertAndMove(
        db, tx, prepared, PhotoNames::NameFromFile(prepared.source),
        [&target](DbSession&, qint64) { return target; }, options);
}

Outcome CommitNamed(DbSession& db, const Prepared& prepared, const QString& xm,
                    const TargetFor& target, const Options& options) {
    Outcome out;
    out.source = prepared.source;
    if (!prepared.ok) {
        out.reason = prepared.reason;
        return out;
    }
    Transaction tx(db);
    // No pathInUse check is made here; the caller's target function chooses the path, for instance
    // through FreePhotoPath.
    return insertAndMove(db, tx, prepared, xm, target, options);
}

QString FreePhotoPath(DbSession& db, const QString& installDir, const QString& fileName) {
    RosterStore roster(db);
    // Tries attempt 1, 2, 3 and so on, and returns the first path that no roster row refers to.
    for (int attempt = 1;; ++attempt) {
        const QString path = Paths::workFile(installDir, QStringLiteral("photo"),
                                             PhotoNames::NumberedFileName(fileName, attempt));
        if (!roster.pathInUse(path))
            return path;
    }
}

} // namespace ImportFile
