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

// Waits for the started programs that have ended and are this process's own
// children (it adopts them where it is a subreaper, e.g. the first process
// of a container), so none stays <defunct>; forgets those that are another
// process's. A timer calls it every kReapIntervalMs while any may be ours.
void ReapEndedPrograms();
constexpr int kReapIntervalMs = 500;

} // namespace Launcher
