#pragma once

#include "imaging/convertoptions.h"
#include "imaging/pictureconverter.h"
#include "imaging/pictureinfo.h"

#include <QString>
#include <QStringList>

namespace Qxconv {

// What happened to one file of a batch.
struct FileOutcome {
    QString source;
    QString output;
    QString renamedFrom;           // the path it wanted, taken by an earlier file of the batch
    Imaging::ConvertResult result; // decoding and encoding
    bool written = false;          // the output file is in place
    QString writeError;            // why it is not
    Imaging::PictureInfo info;     // the written picture as read back
};

// The log lines of one file, in the order the steps ran, ending with an empty line.
QStringList fileLogLines(const FileOutcome& file, const Imaging::ConvertOptions& options);

// Writes the lines ended by CR LF, replacing an earlier log file.
bool saveLogFile(const QString& path, const QStringList& lines, QString* reason);

} // namespace Qxconv
