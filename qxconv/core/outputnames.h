#pragma once

#include <QSet>
#include <QString>

namespace Qxconv {

// The output paths of one batch. The first file to want a path gets it; a
// later one gets the first free "name (2).ext", "name (3).ext", ... so that
// no output of the batch overwrites another. Paths compare without regard
// to case, so a batch names its files alike on every system.
class OutputNames {
public:
    QString claim(const QString& wanted);

private:
    QSet<QString> m_taken; // folded to lower case
};

} // namespace Qxconv
