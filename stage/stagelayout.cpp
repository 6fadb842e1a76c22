/*
 * Picks the fonts the stage draws its title and caption with, and finds the largest title size by
 * trial. titleFits measures the title in the look's font at a trial size, and largestTitleSize
 * binary-searches the sizes with it. stageFamilies puts the stored family first only when it is
 * installed and has a style whose name contains Bold.
 */
#include "stage/stagelayout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace {

bool titleFits(const Look& look, int size) {
    Look l = look;
    l.ztdx = size;
    const QFontMetrics fm(StageLayout::lookFont(l));
    // An empty stored title is measured as the default one, so the size found suits what the stage
    // shows.
    const QString text = l.btmc.isEmpty() ? StageLayout::defaultTitle() : l.btmc;
    return fm.horizontalAdvance(text) <= StageLayout::kDesignWidth &&
           fm.height() <= StageLayout::kDesignHeight / 4;
}

} // namespace

QStringList StageLayout::stageFamilies(const QString& stored) {
    const QString noto = QStringLiteral("Noto Sans CJK SC");
    const QStringList styles = QFontDatabase::styles(stored);
    const bool bold = QFontDatabase::hasFamily(stored) &&
                      std::any_of(styles.begin(), styles.end(), [](const QString& s) {
                          return s.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
                      });
    return bold ? QStringList{stored, noto, QStringLiteral("Noto Sans CJK")}
                : QStringList{noto, QStringLiteral("Noto Sans CJK"), stored};
}

QFont StageLayout::lookFont(const Look& look) {
    QFont f;
    f.setFamilies(stageFamilies(look.ztlx));
    f.setPointSize(std::max(1, look.ztdx));
    f.setBold(true);
    return f;
}

int StageLayout::largestTitleSize(const Look& look) {
    // Binary search over whole sizes: a larger font is never narrower.
    int lo = 1, hi = 1000;
    while (lo < hi) {
        // Rounds up so that lo always moves: with lo 1 and hi 2, mid is 2, whereas rounding down
        // would give 1 and loop forever whenever it fits.
        const int mid = (lo + hi + 1) / 2;
        if (titleFits(look, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}
