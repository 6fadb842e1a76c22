/*
 * Splits totalMs into delays that grow by kGrowth each step, with the leftover added to the last
 * one.
 */
#include "drawscreen/core/finishschedule.h"

#include <algorithm>
#include <cmath>

namespace FinishSchedule {

QVector<int> delays(int totalMs, int firstIntervalMs) {
    QVector<int> out;
    if (totalMs <= 0)
        return out;
    // At least 20 ms per step; (1000, 100) gives 100, 125, 156, 195, then 244 plus the 180 left
    // over.
    double next = std::max(20, firstIntervalMs);
    int sum = 0;
    while (sum + int(next) <= totalMs) {
        out << int(next);
        sum += int(next);
        next *= kGrowth;
    }
    const int rest = totalMs - sum;
    if (out.isEmpty())
        out << rest;
    else
        out.last() += rest; // the last step waits a little longer, never less
    return out;
}

} // namespace FinishSchedule
