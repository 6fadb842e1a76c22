#include "checkin/core/presence.h"

#include "datastore/settingsstore.h"

#include <QFileInfo>
#include <QLockFile>

namespace CheckinPresence {

bool IsHeld(const QString& lockFile) {
    if (lockFile.isEmpty() || !QFileInfo::exists(lockFile))
        return false;
    QLockFile lock(lockFile);
    lock.setStaleLockTime(0); // only a dead owner makes it stale, not its age
    if (lock.tryLock(0)) {
        lock.unlock(); // it was stale: its program is gone
        return false;
    }
    return lock.error() == QLockFile::LockFailedError;
}

QString LiveUrl(DbSession& db) {
    SettingsStore settings(db);
    const QString url = settings.text(SettingKeys::kCheckinUrl);
    if (url.isEmpty() || !IsHeld(settings.text(SettingKeys::kCheckinLock)))
        return {};
    return url;
}

} // namespace CheckinPresence
