#pragma once

#include <QString>

// Whether the player accepts a path: it contains ".wma", ".mid", ".wav" or
// ".mp3", all lower or all upper case, anywhere in the path.
bool IsPlayableName(const QString& path);

// Whether a path is a silence marker (contains ".mp9" or ".MP9"): it is not
// played, it silences the music until the next tick.
bool IsSilenceMarker(const QString& path);
