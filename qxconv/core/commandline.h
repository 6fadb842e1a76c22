#pragma once

#include "qxconv/core/batchconverter.h"

#include <QString>
#include <QStringList>

namespace Qxconv {

// The converter's command line:
//   qxconv --batch [options] --output DIR SOURCE...
// parsed into a batch request. Sources are files or folders (a folder gives
// its files, by name).
struct CommandLine {
    bool help = false;
    QString error; // bad usage, said plainly
    BatchRequest request;
    QStringList missing; // sources that do not exist
};

CommandLine parseCommandLine(const QStringList& arguments); // without the program name
QString commandLineHelp();

} // namespace Qxconv
