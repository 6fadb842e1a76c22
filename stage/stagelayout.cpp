#include "stage/stagelayout.h"

#include "stage/textfit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace {

bool titleFits(const Look& look, int size) {
    Look l = look;
    l.ztdx = size;
    const QFontMetrics fm(StageLayout::lookFont(l));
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
        const int mid = (lo + hi + 1) / 2;
        if (titleFits(look, mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

StageLayout StageLayout::of(const Look& look) {
    StageLayout s;
    s.frame = QRect(look.zpleft, look.zptop, std::max(1, look.zpcd), std::max(1, look.zpkd));
    // The trophy keeps its distance to the frame's left edge but never leaves
    // the window: it is the only way to the winners list.
    const QSize trophy(81, 65);
    s.trophy = QRect(
        QPoint(std::clamp(look.zpleft + kTrophyOffset, 0, kDesignWidth - trophy.width() - kMargin),
               16),
        trophy);
    // The title keeps to its box and ends before the trophy: smaller, then cut.
    const QFont font = lookFont(look);
    const int end = std::min(look.leftr + kTitleBoxWidth, s.trophy.x() - kMargin);
    const int width = std::max(1, end - look.leftr);
    const TextFit::Fitted fitted =
        TextFit::fit(font, look.btmc.isEmpty() ? defaultTitle() : look.btmc, width);
    s.titleFont = fitted.font;
    s.titleText = fitted.text;
    s.title =
        QRect(look.leftr, look.topr, width, std::max(kTitleBoxHeight, QFontMetrics(font).height()));
    return s;
}
