#pragma once

#include <QString>

namespace Qxconv {

// The program's path with its extension replaced by `extension` (".ini",
// ".log"), or with it appended when the program file has none.
QString siblingFile(const QString& programPath, const QString& extension);

QString profileFile(); // beside the running program, named after it
QString logFile();

} // namespace Qxconv
