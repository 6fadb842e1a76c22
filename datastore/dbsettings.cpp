#include "datastore/dbsettings.h"

#include <QFileInfo>
#include <QSettings>

namespace DbSettings {

QString defaultKey() {
    return QStringLiteral("harbenquolst");
}

QString databaseKey(const QString& installDir) {
    const QString env = qEnvironmentVariable(kKeyVariable);
    if (!env.isEmpty())
        return env;
    const QString file = installDir + QLatin1String(kSettingsFile);
    if (QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        const QString key = ini.value(QStringLiteral("database/key")).toString();
        if (!key.isEmpty())
            return key;
    }
    return defaultKey();
}

} // namespace DbSettings
