#pragma once

#include <QString>

namespace Qxconv {

// The program's path with its extension replaced by `extension` (".ini",
// ".log"), or with it appended when the program file has none.
QString siblingFile(const QString& programPath, const QString& extension);

// Named after the running program, beside it; where its folder takes no files
// (installed system-wide) in the user's own folder (Paths::programFilesDir()).
QString profileFile();
QString logFile();

} // namespace Qxconv
