/*
 * Makes the temporary folder of one check-in run under the installation's phototmp work folder,
 * with a lock file beside it, and clears the ones left by dead runs. open() takes the lock before
 * it makes the folder, and close() removes the folder before it gives the lock up. RemoveStale()
 * removes only folders whose lock no live process holds.
 */
#include "checkin/core/workarea.h"

#include "checkin/core/eventtoken.h"
#include "installpaths/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPrefix = QStringLiteral("checkin-");
const QString kLockSuffix = QStringLiteral(".lock");

QString tempRoot(const QString& installDir) {
    return Paths::workFolder(installDir, QStringLiteral("phototmp"));
}

// A lock that tells a live owner from a dead one by its process alone, not
// by its age: a run may last all evening.
std::unique_ptr<QLockFile> lockFor(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Zero turns the age test off, so a lock counts as stale only when the process that wrote it
    // is gone.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

WorkArea::WorkArea(const QString& installDir) : m_installDir(installDir) {
}

WorkArea::~WorkArea() {
    close();
}

bool WorkArea::open(QString* error) {
    // A second open() first gives up the folder and lock of the earlier one.
    close();
    const QDir root(tempRoot(m_installDir));
    if (!root.exists() && !QDir().mkpath(root.path())) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(root.path());
        return false;
    }
    // The lock first: a folder without a live lock is anybody's to remove.
    const QString id = kPrefix + EventToken::Generate().left(10).replace(QLatin1Char('-'), 'x');
    // The id is "checkin-" plus the first ten characters of a fresh event token, with '-' turned
    // into 'x'. The lock lies beside the folder, not inside it, so removing the folder leaves the
    // lock in place.
    m_lockPath = root.filePath(id + kLockSuffix);
    m_lock = lockFor(m_lockPath);
    // tryLock(0) does not wait: a lock that is already held makes open() fail at once.
    if (!m_lock->tryLock(0)) {
        if (error)
            *error = QStringLiteral("cannot lock %1").arg(m_lockPath);
        m_lock.reset();
        return false;
    }
    m_dir = root.filePath(id);
    if (!QDir().mkpath(m_dir)) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(m_dir);
        // close() also unlocks, which deletes the lock file taken above, so a failed open leaves
        // no lock behind.
        close();
        return false;
    }
    return true;
}

// The folder goes first and the lock after it, so an existing folder never lacks its live lock.
void WorkArea::close() {
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
    m_dir.clear();
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

int WorkArea::RemoveStale(const QString& installDir) {
    const QDir root(tempRoot(installDir));
    int cleared = 0;
    // Folders and lock files both match the prefix; the second loop needs the files.
    const QFileInfoList entries =
        root.entryInfoList({kPrefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        if (!e.isDir())
            continue;
        const QString lockPath = e.absoluteFilePath() + kLockSuffix;
        if (QFileInfo::exists(lockPath)) {
            auto lock = lockFor(lockPath);
            // Getting the lock means its process is gone; the lock is now held here, so no other
            // run claims the folder while it is deleted.
            if (!lock->tryLock(0))
                continue; // its run is alive
            QDir(e.absoluteFilePath()).removeRecursively();
            lock->unlock(); // removes the lock file
        } else {
            // A folder without any lock file is taken as abandoned.
            QDir(e.absoluteFilePath()).removeRecursively();
        }
        // Only removed folders are counted; the lone locks cleared below add nothing.
        ++cleared;
    }
    // Locks whose folder is already gone.
    for (const QFileInfo& e : entries) {
        if (e.isFile() && e.fileName().endsWith(kLockSuffix)) {
            auto lock = lockFor(e.absoluteFilePath());
            if (lock->tryLock(0))
                lock->unlock();
        }
    }
    return cleared;
}
