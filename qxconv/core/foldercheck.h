#pragma once

#include <QString>

namespace Qxconv {

// Whether two folder paths name the same folder on disk, however written:
// with or without a closing separator, with "." or "..", through symbolic
// links. A folder that does not exist equals only the same cleaned path.
bool isSameFolder(const QString& a, const QString& b);

} // namespace Qxconv
