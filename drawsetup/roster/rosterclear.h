#pragma once

#include <QString>

class Tdbhouse;

namespace RosterClear {

// Clears the whole roster: in one transaction the roster rows and the winner
// records go and every prize is back to nothing drawn; then the photo folder
// is deleted with everything in it and made again, empty. Files outside the
// photo folder are never touched. Throws DbError, in which case no file is
// deleted. Returns why the folder could not be emptied (empty when it was).
QString ClearAll(Tdbhouse& db, const QString& installDir);

} // namespace RosterClear
