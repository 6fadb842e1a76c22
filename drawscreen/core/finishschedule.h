#pragma once

#include <QVector>

// The steps of a roll slowing down to rest: delays in milliseconds between
// photos, starting near `firstIntervalMs` and growing, that add up to exactly
// `totalMs`. The last step shows the winner.
namespace FinishSchedule {

QVector<int> delays(int totalMs, int firstIntervalMs);

// How much each delay grows over the one before it.
inline constexpr double kGrowth = 1.25;

} // namespace FinishSchedule
