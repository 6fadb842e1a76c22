#pragma once

#include <QString>

class DbSession;

// Whether a phone check-in is running for this installation, and where
// phones reach it: what the draw screen needs to show the check-in code.
namespace CheckinPresence {

// The running check-in's address; empty when none runs (also when one was
// killed and left its address behind). Throws DbError.
QString LiveUrl(DbSession& db);

// Whether the program holding this lock file is still running.
bool IsHeld(const QString& lockFile);

} // namespace CheckinPresence
