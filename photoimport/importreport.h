#pragma once

#include "photoimport/photoimport.h"

#include <QString>

// The one summary that ends a batch import, in the program's words.
namespace ImportReport {

// Heading of the files that could not be read.
inline const QString kUnreadable = QStringLiteral("以下照片无法读取，没有导入：");
// Heading of the files that were read but could not be written.
inline const QString kNotWritten = QStringLiteral("以下照片没有写入照片文件夹：");

// The button that imports the files left out for their content as people of their own.
inline const QString kImportAnyway = QStringLiteral("仍然导入这些人");

// How many of the files left out for their content the summary's text names;
// the details name every one.
inline constexpr int kSameContentInText = 5;

struct Text {
    QString text;
    // Every file left out for its content and what it equals, one a line;
    // empty when there is none.
    QString details;
    bool problems = false;    // something was not imported for a fault: shown as an error
    bool offerAnyway = false; // files were left out for their content: offer kImportAnyway
};

// Imported (or cancelled, with how many were imported before), left out as
// in the roster already (each file with the entry it equals, the first few
// in the text, every one in the details), same names, unreadable, not
// written (with the system's reason), skipped files and a database failure,
// each when there is one.
Text Summarize(const ImportSummary& summary);

// One file left out for its content: its name and the roster entry it equals.
QString SameContentLine(const SameContent& same);

// The files left out for their content, to import anyway.
QStringList SameContentFiles(const ImportSummary& summary);

// A reason in plain words: a picture too large for the machine's memory says
// so instead of the picture library's own message; others stay as they are.
QString PlainReason(const QString& reason);

} // namespace ImportReport
