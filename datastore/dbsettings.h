#pragma once

#include <QString>

// Where the database key comes from, first match wins:
//   1. the environment variable VANTEO_DB_KEY;
//   2. key= in the [database] section of vanteo.ini in the installation folder;
//   3. the default key the shipped database is made with.
namespace DbSettings {

inline constexpr const char* kKeyVariable = "VANTEO_DB_KEY";
inline constexpr const char* kSettingsFile = "vanteo.ini";
QString defaultKey();
QString databaseKey(const QString& installDir);

} // namespace DbSettings
