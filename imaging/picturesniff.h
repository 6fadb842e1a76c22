#pragma once

#include <QByteArray>
#include <QString>

// What kind of picture a file's first bytes announce, whatever its name
// says: the extension the picture readers go by (".jpg", ".png", ".heic",
// ...), or empty when the bytes start no picture type with a signature.
namespace PictureSniff {

inline constexpr int kHeadBytes = 16;

QString Extension(const QByteArray& head);

} // namespace PictureSniff
