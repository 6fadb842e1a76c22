#pragma once

#include "photoimport/photoimport.h"

#include <QString>

// The one summary that ends a batch import, in the program's words.
namespace ImportReport {

// Heading of the files that could not be read.
inline const QString kUnreadable = QStringLiteral("以下照片无法读取，没有导入：");
// Heading of the files that were read but could not be written.
inline const QString kNotWritten = QStringLiteral("以下照片没有写入照片文件夹：");

struct Text {
    QString text;
    bool problems = false; // something was not imported for a fault: shown as an error
};

// Imported, already there, same names, unreadable, not written (with the
// system's reason), skipped files and a database failure, each when there is one.
Text Summarize(const ImportSummary& summary);

// A reason in plain words: a picture too large for the machine's memory says
// so instead of the picture library's own message; others stay as they are.
QString PlainReason(const QString& reason);

} // namespace ImportReport
