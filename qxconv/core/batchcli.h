#pragma once

#include <QStringList>

#include <cstdio>

namespace Qxconv {

// Runs the command line (arguments without the program name): the log on
// `out`, failures and usage errors on `err`, a progress line on `err` when
// `progressLine`. Returns the exit status: 0 every file converted, 1 some
// not, 2 a wrong command line.
int runCommandLine(const QStringList& arguments, std::FILE* out, std::FILE* err, bool progressLine);

} // namespace Qxconv
