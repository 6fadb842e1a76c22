#pragma once

#include <QString>
#include <QVector>
#include <algorithm>
#include <cstdio>

// Small helpers shared by the benchmarks: percentiles, memory, output lines.
namespace BenchUtil {

inline double percentile(QVector<double> v, double p) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int i = std::clamp(int(p / 100.0 * (v.size() - 1) + 0.5), 0, int(v.size() - 1));
    return v[i];
}

inline void print(const QString& name, double value, const char* unit) {
    std::printf("%s %.3f %s\n", qPrintable(name), value, unit);
    std::fflush(stdout);
}

// Resident and peak memory of this process in MB (0 where not known).
double residentMb(bool peak = false);

} // namespace BenchUtil
