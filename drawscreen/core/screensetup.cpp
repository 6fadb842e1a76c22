/*
 * Fills a ScreenSetup by reading each store once on the given session. The look keeps its default
 * when LookStore loads none, and the options row's seconds and milliseconds become clamped int
 * fields.
 */
#include "drawscreen/core/screensetup.h"

#include "datastore/mediastore.h"
#include "datastore/optionsstore.h"
#include "datastore/rosterstore.h"
#include "datastore/settingsstore.h"

#include <algorithm>
#include <limits>

namespace {

// Saturates at the int limits instead of dropping the high bits.
int toInt32(qint64 v) {
    return int(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

ScreenSetup LoadScreenSetup(DbSession& db) {
    ScreenSetup s;
    MediaStore media(db);
    s.backpath = media.background();
    if (const std::optional<Look> look = LookStore(db).load())
        s.look = *look;
    // A missing row reads as zeros: only Space stops, the shortest interval.
    const DrawTiming timing = OptionsStore(db).load().value_or(DrawTiming());
    // cjjg is in seconds, so it is scaled to milliseconds before clamping; a value beyond the int
    // range ends up at the limit instead of wrapping.
    s.autoStopMs = toInt32(timing.cjjg * 1000);
    s.rollIntervalMs = toInt32(timing.gdjg);
    s.playBackgroundMusic = timing.playBackground;
    s.playWinnerSound = timing.playWinnerSound;
    s.highestPhotoNo = RosterStore(db).highestNumber();
    s.playlist = media.playlistPaths();
    s.winnerSoundPath = media.winnerSound();
    SettingsStore settings(db);
    s.showRollingName = settings.flag(SettingKeys::kShowRollingName, true);
    s.showWinnerName = settings.flag(SettingKeys::kShowWinnerName, true);
    s.untargetableFinish = settings.flag(SettingKeys::kUntargetableFinish, false);
    return s;
}
