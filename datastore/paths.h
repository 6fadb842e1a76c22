#pragma once

#include <QString>

// Locations inside an installation folder. The installation folder always
// ends with the platform's separator; stored paths use native separators.
namespace Paths {

QString installDir(); // folder of the running program
QString withTrailingSeparator(const QString& dir);
QString databaseFile(const QString& installDir);
QString workFolder(const QString& installDir, const QString& folder);
QString workFile(const QString& installDir, const QString& folder, const QString& fileName);
// File name part of a stored path, whichever separator it was written with.
QString fileNamePart(const QString& storedPath);

inline const char* const kWorkFolders[] = {"bgmusic", "zjmusic", "phototmp", "backphoto", "photo"};

} // namespace Paths
