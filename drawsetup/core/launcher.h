#pragma once

#include <QString>

// The other programs of the suite, started from the settings program's own folder
// (Paths::programDir(), which the installation folder need not be).
namespace Launcher {

inline const QString kDrawProgram = QStringLiteral("Vanteo");
inline const QString kConverter = QStringLiteral("qxconv");

// Full path of a program of the suite in the given folder (".exe" added on Windows).
QString programPath(const QString& folder, const QString& program);

// Starts the program as a process of its own, without arguments and in the
// current working folder, and does not wait for it. Returns false (and why)
// when it could not be started; the settings program shows nothing of its own
// then, so callers only log it.
bool LaunchProgram(const QString& folder, const QString& program, QString* why = nullptr);

// Where this process adopts orphans (the first process of a container, or
// another subreaper), the programs it starts, and the helpers others start
// detached for it (xdg-open), become its children when their first parent
// ends. ReapEndedPrograms waits for those that have ended so none stays
// <defunct>: the started programs, and, while adopting, any child found
// ended at two looks in a row (its own waiter would have taken it at once).
// WatchChildren starts a timer that calls it every kReapIntervalMs, for as
// long as a started program may be a child, or for good while adopting.
void WatchChildren();
void ReapEndedPrograms();
constexpr int kReapIntervalMs = 500;

} // namespace Launcher
