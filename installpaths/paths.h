#pragma once

#include <QString>

// Locations inside an installation folder. The installation folder always
// ends with the platform's separator; stored paths use native separators.
namespace Paths {

// The installation folder: VANTEO_HOME, the programs' own folder when it is a
// portable installation, else the user's own data folder (installlocation.h).
// Decided once per program.
QString installDir();
QString programDir(); // folder of the running program
// Where a program keeps files named after itself (the converter's profile and
// log): its own folder when that takes new files, else the installation folder.
QString programFilesDir();
QString withTrailingSeparator(const QString& dir);
QString databaseFile(const QString& installDir);
QString workFolder(const QString& installDir, const QString& folder);
QString workFile(const QString& installDir, const QString& folder, const QString& fileName);
// File name part of a stored path, whichever separator it was written with.
QString fileNamePart(const QString& storedPath);

// Whether the file a stored path names lies inside folder (or below it), with
// links resolved. The one check before any file named by a stored path is
// deleted: outside its own working folder only the row goes. A file that does
// not exist is inside nothing.
bool isInside(const QString& folder, const QString& path);

// Whether the two files hold the same bytes. Thread-safe.
bool sameContent(const QString& a, const QString& b);

inline const char* const kWorkFolders[] = {"bgmusic", "zjmusic", "phototmp", "backphoto", "photo"};

} // namespace Paths
