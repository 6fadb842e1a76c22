/*
 * Stores phone uploads as roster entries. registerUpload first refuses a phone that already has an
 * arrival, then decodes and sizes the photo on the check lane into a temporary file in workDir.
 * commit then writes the roster row, the moved file and the arrival in one transaction, retrying
 * while the database is busy until a deadline. removeOrphans deletes check-in photos that no
 * arrival names. One DbSession serves every thread, so each database use holds m_dbMutex.
 */
#include "checkin/core/registrar.h"

#include "datastore/database.h"
#include "datastore/dberror.h"
#include "datastore/rosterstore.h"
#include "datastore/settingsstore.h"
#include "datastore/transaction.h"
#include "imaging/pictureinfo.h"
#include "installpaths/paths.h"
#include "photoimport/importfile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <future>

Q_LOGGING_CATEGORY(lcCheckin, "vanteo.checkin", QtWarningMsg)

namespace {

using Status = RegistrationResult::Status;

RegistrationResult outcome(Status status, const QString& reason = QString()) {
    RegistrationResult r;
    r.status = status;
    r.reason = reason;
    return r;
}

// The photo file for number tpid that no roster row refers to:
// "checkin_7.jpg", "checkin_7_2.jpg", ...
QString freeCheckinPath(DbSession& db, const QString& installDir, qint64 tpid) {
    return ImportFile::FreePhotoPath(db, installDir, QStringLiteral("checkin_%1.jpg").arg(tpid));
}

} // namespace

Registrar::Registrar(DbSession& db, const QString& installDir, const QString& workDir,
                     const Options& options)
    : m_db(db), m_installDir(installDir), m_workDir(workDir), m_options(options),
      m_allowRepeat(options.allowRepeat),
      m_preparing(Imaging::ThreadBudget::Lane::Check, options.preparing) {
}

bool Registrar::IsCheckinPhotoName(const QString& fileName) {
    // Matches "checkin_7.jpg" and "checkin_7_2.jpg" but not "checkin_.jpg" or "Checkin_7.jpg",
    // because the match is case-sensitive.
    static const QRegularExpression pattern(QStringLiteral("^checkin_\\d+(_\\d+)?\\.jpg$"));
    return pattern.match(fileName).hasMatch();
}

QSize Registrar::RosterPhotoSize(DbSession& db) {
    return SettingsStore(db).size(SettingKeys::kRosterPhotoSize, QSize(640, 480));
}

// Example: with a roster size of 640 x 480, an upload of 800 x 400 is stored at 640 x 400. An
// upload whose size is unknown (zero or negative) gets the full roster size.
QSize Registrar::StoredSize(const QSize& upload, const QSize& rosterSize) {
    if (upload.width() <= 0 || upload.height() <= 0)
        return rosterSize;
    return QSize(std::min(upload.width(), rosterSize.width()),
                 std::min(upload.height(), rosterSize.height()));
}

Arrival Registrar::blockingArrival(const QString& phone) {
    // With repeats allowed or no phone cookie, no lookup is made. An empty Arrival (iid 0) comes
    // back, which lets the upload through.
    if (m_allowRepeat || phone.isEmpty())
        return {};
    std::lock_guard<std::mutex> lock(m_dbMutex);
    try {
        return CheckinStore(m_db).byPhone(phone);
    } catch (const DbError& e) {
        // The registration itself looks again, waiting for the database.
        qCInfo(lcCheckin) << "phone not looked up:" << e.message();
        return {};
    }
}

RegistrationResult Registrar::registerUpload(const Registration& r) {
    const Arrival earlier = blockingArrival(r.phone);
    if (earlier.iid != 0) {
        RegistrationResult done = outcome(Status::AlreadyRegistered);
        done.arrival = earlier;
        return done; // refused before any decoding
    }
    // The serial keeps concurrent uploads through one Registrar from sharing a temporary file
    // name.
    const QString prepared =
        QDir(m_workDir).filePath(QStringLiteral("ready-%1.jpg").arg(++m_serial));
    // Waiting on a std::future never runs the work on this thread (a QFuture
    // may), so no more than the pool's threads decode at once.
    std::promise<ImportFile::Prepared> done;
    std::future<ImportFile::Prepared> ready = done.get_future();
    // The task captures r, prepared and done by reference. That works only because ready.get()
    // below blocks until set_value has run, so these locals outlive the task.
    m_preparing.start([&] {
        // The header's upright size; a picture it cannot tell is refused by Prepare.
        const Imaging::PictureInfo info = Imaging::readPictureInfo(r.photoFile);
        const QSize size =
            StoredSize(info.valid ? QSize(info.width, info.height) : QSize(), m_options.photoSize);
        ImportFile::Options o;
        o.width = size.width();
        o.height = size.height();
        o.resize = Imaging::ResizeMode::Fill;
        o.pixelLimit = m_options.pixelLimit;
        done.set_value(ImportFile::Prepare(r.photoFile, prepared, o));
    });
    const ImportFile::Prepared p = ready.get();
    if (!p.ok) {
        QFile::remove(prepared);
        qCInfo(lcCheckin) << "upload from" << r.address << "refused:" << p.reason;
        return outcome(p.tooLarge ? Status::TooManyPixels : Status::NotAPicture, p.reason);
    }
    RegistrationResult result = commit(r, prepared);
    QFile::remove(prepared); // still there when nothing was stored
    return result;
}

RegistrationResult Registrar::commit(const Registration& r, const QString& prepared) {
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once here, so all retries together wait at most busyDeadlineMs (60 s
    // by default) from this point, not that long for each retry.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_options.busyDeadlineMs);
    ImportFile::Prepared p;
    p.source = r.photoFile;
    p.tempFile = prepared;
    p.ok = true;
    ImportFile::Options o;
    o.today = QDate::currentDate();
    // The lock_guard lives in the loop body, so a retry releases m_dbMutex at continue. Other
    // registrations can then use the connection between attempts.
    for (;;) {
        std::lock_guard<std::mutex> lock(m_dbMutex);
        QString placed; // the photo file, once moved into the photo folder
        try {
            Transaction tx(m_db);
            CheckinStore arrivals(m_db);
            // The phone is checked again inside the transaction: another request from the same
            // phone may have been stored since blockingArrival looked, or that lookup may have
            // failed.
            if (!m_allowRepeat && !r.phone.isEmpty()) {
                const Arrival earlier = arrivals.byPhone(r.phone);
                if (earlier.iid != 0) {
                    RegistrationResult done = outcome(Status::AlreadyRegistered);
                    done.arrival = earlier;
                    return done;
                }
            }
            // The callback gives CommitNamed freeCheckinPath, so the stored file takes a
            // checkin_<n>.jpg name from the number passed in.
            const ImportFile::Outcome stored = ImportFile::CommitNamed(
                m_db, p, r.name,
                [this](DbSession& db, qint64 n) { return freeCheckinPath(db, m_installDir, n); },
                o);
            if (stored.status != ImportFile::Status::Imported)
                return outcome(Status::Failed, stored.reason);
            // placed is recorded before arrivals.add and the commit, so the catch below can move
            // the file back if either of them throws.
            placed = stored.pzpath;
            NewArrival a{stored.iid, r.phone, r.address, QDateTime::currentDateTimeUtc(),
                         stored.pzpath};
            const qint64 iid = arrivals.add(a);
            tx.commit();
            RegistrationResult done = outcome(Status::Stored);
            done.arrival = {iid,           stored.iid, stored.tpid, stored.xm,
                            stored.pzpath, r.phone,    r.address,   a.at};
            qCInfo(lcCheckin) << "registered" << stored.tpid << "from" << r.address;
            return done;
        } catch (const DbError& e) {
            // Nothing landed: the picture goes back where a retry finds it.
            if (!placed.isEmpty() && !QFile::rename(placed, prepared))
                QFile::remove(placed);
            const bool busy = IsBusyError(e.code());
            // A retry happens only on a busy error, before the deadline, and while the decoded
            // picture is still at prepared to be committed again.
            if (busy && QFile::exists(prepared) && Clock::now() < deadline) {
                ++m_busyRetries;
                qCInfo(lcCheckin) << "database busy, waiting:" << e.message();
                continue;
            }
            qCWarning(lcCheckin) << "registration not stored:" << e.message();
            return outcome(busy ? Status::Busy : Status::Failed, e.message());
        }
    }
}

int Registrar::removeOrphans() {
    std::lock_guard<std::mutex> lock(m_dbMutex);
    Transaction tx(m_db); // the write lock: nobody is between moving a file and committing
    const QStringList names = CheckinStore(m_db).photoFileNamesInUse();
    const QSet<QString> inUse(names.begin(), names.end());
    const QDir photos(Paths::workFolder(m_installDir, QStringLiteral("photo")));
    int removed = 0;
    // Only names matching the check-in pattern are considered, so other photos in the folder are
    // left alone. A file that cannot be removed is not counted.
    for (const QString& name : photos.entryList(QDir::Files)) {
        if (IsCheckinPhotoName(name) && !inUse.contains(name) &&
            QFile::remove(photos.filePath(name)))
            ++removed;
    }
    tx.commit();
    if (removed > 0)
        qCInfo(lcCheckin) << "removed" << removed << "photos left by an interrupted check-in";
    return removed;
}
