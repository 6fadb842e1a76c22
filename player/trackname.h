#pragma once

#include <QString>

// Whether the player accepts a path: it contains ".wma", ".mid", ".wav",
// ".mp3", ".ogg", ".m4a" or ".flac", all lower or all upper case, anywhere in
// the path.
bool IsPlayableName(const QString& path);

// Whether a path is a silence marker (contains ".mp9" or ".MP9"): it is not
// played, it silences the music until the next tick.
bool IsSilenceMarker(const QString& path);
