#include "drawsetup/look/lookfields.h"

#include "imaging/palette.h"

#include <algorithm>

QString LookTexts::notAnInteger(const QString& text) {
    return QStringLiteral("“%1”不是有效的整数！").arg(text);
}

QString LookTexts::outOfRange(int ztdx, int leftr, int topr, int zpleft, int zptop, int zpcd,
                              int zpkd) {
    const int w = 995, h = 720; // the design screen
    const struct {
        const char* name;
        int value, lowest, highest;
    } numbers[] = {
        {"字体大小", ztdx, 8, 200},      {"标题左边距(X)", leftr, -w, w},
        {"标题上边距(Y)", topr, -h, h},  {"照片左边距(X)", zpleft, -w, w},
        {"照片上边距(Y)", zptop, -h, h}, {"照片长度", zpcd, 20, 2 * w},
        {"照片高度", zpkd, 20, 2 * h},
    };
    for (const auto& n : numbers)
        if (n.value < n.lowest || n.value > n.highest)
            return QStringLiteral("%1必须是 %2 到 %3 之间的整数！")
                .arg(QString::fromUtf8(n.name))
                .arg(n.lowest)
                .arg(n.highest);
    return QString();
}

PreviewStyle PreviewStyleOf(const LookFields& fields, QString* error) {
    bool ok = false;
    const int size = fields.ztdx.toInt(&ok, 10);
    if (!ok) {
        if (error)
            *error = LookTexts::notAnInteger(fields.ztdx);
        return PreviewStyle();
    }
    PreviewStyle s;
    s.family = fields.ztlx;
    s.pointSize = std::max(1, size); // a font has at least one point
    s.color = Palette::color(fields.ztys);
    return s;
}
