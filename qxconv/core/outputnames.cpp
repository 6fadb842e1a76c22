#include "qxconv/core/outputnames.h"

#include <QFileInfo>

namespace Qxconv {

QString OutputNames::claim(const QString& wanted) {
    QString path = wanted;
    if (m_taken.contains(path.toLower())) {
        const QFileInfo info(wanted);
        const QString suffix = info.suffix();
        const QString stem =
            wanted.left(wanted.size() - (suffix.isEmpty() ? 0 : suffix.size() + 1));
        for (int n = 2; m_taken.contains(path.toLower()); ++n)
            path = QStringLiteral("%1 (%2)").arg(stem).arg(n) +
                   (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    m_taken.insert(path.toLower());
    return path;
}

} // namespace Qxconv
