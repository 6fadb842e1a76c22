/*
 * Tests paths against fixed lists of extensions by case-sensitive substring search, so mixed case
 * such as ".Mp3" matches neither list.
 */
#include "player/trackname.h"

#include <QStringList>

namespace {
bool containsAny(const QString& path, const QStringList& texts) {
    for (const QString& t : texts) {
        // The first match ends the search; an empty list gives false.
        if (path.contains(t, Qt::CaseSensitive))
            return true;
    }
    return false;
}
} // namespace

bool IsPlayableName(const QString& path) {
    static const QStringList accepted{".wma", ".mid", ".WMA", ".MID", ".wav", ".WAV",  ".mp3",
                                      ".MP3", ".ogg", ".OGG", ".m4a", ".M4A", ".flac", ".FLAC"};
    return containsAny(path, accepted);
}

bool IsSilenceMarker(const QString& path) {
    static const QStringList markers{".mp9", ".MP9"};
    return containsAny(path, markers);
}
