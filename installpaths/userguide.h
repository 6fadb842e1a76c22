#pragma once

#include <QString>
#include <QStringList>

// The user's guide (a Chinese HTML page) that the settings program's help
// button opens. The package installs it with the copyright file in the
// documentation folder (/usr/share/doc/vanteo); the build copies it beside
// the programs (doc/ in build/bin), so a portable folder carries its own.
namespace UserGuide {

inline const QString kFileName = QStringLiteral("guide.html");

// Where the guide is looked for, in this order, for programs in `programDir`:
// doc/ beside the programs, the installation's documentation folder (found
// relative to the programs), and on Linux /usr/share/doc/vanteo.
QStringList candidates(const QString& programDir);

// The first candidate that is a file; empty when there is none.
QString find(const QString& programDir);

} // namespace UserGuide
