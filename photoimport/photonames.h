#pragma once

#include <QString>
#include <QStringList>

// How roster photos and their names are named.
namespace PhotoNames {

// The picture types the import takes, by extension in lower case.
inline const QStringList kImportExtensions = {QStringLiteral(".bmp"),  QStringLiteral(".jpg"),
                                              QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                              QStringLiteral(".gif"),  QStringLiteral(".tif"),
                                              QStringLiteral(".ico"),  QStringLiteral(".psd")};

// The file name (no folder) of a path written with either separator.
QString FileName(const QString& path);

// A participant's name from a picture file: the file name up to, not
// including, its first "."; the whole name when it has none.
QString NameFromFile(const QString& path);

// Whether the import takes this file: its extension (from the last "."),
// in any letter case, is one of kImportExtensions.
bool IsImportable(const QString& path);

// The name a file gets in the photo folder: unchanged when copied, the name
// up to its first "." with ".jpg" when converted.
QString ImportedFileName(const QString& path, bool converted);

// The file name an import gives its attempt-th try when the name is taken:
// unchanged for the first, then "_2", "_3", ... before the extension (the
// part from the last "."): "张三.jpg", "张三_2.jpg", "ab.cd_2.jpg".
QString NumberedFileName(const QString& fileName, int attempt);

// A captured photo's file name: its number, or the number with a suffix when
// that name is taken: "7.jpg", "7_2.jpg", "7_3.jpg", ...
QString CapturedFileName(qint64 tpid, int attempt);

} // namespace PhotoNames
