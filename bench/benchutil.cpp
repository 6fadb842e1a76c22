#include "bench/benchutil.h"

#include <QFile>

namespace BenchUtil {

double residentMb(bool peak) {
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = peak ? "VmHWM:" : "VmRSS:";
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
#else
    Q_UNUSED(peak);
#endif
    return 0;
}

} // namespace BenchUtil
