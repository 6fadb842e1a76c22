#include "drawsetup/look/lookfields.h"

#include "imaging/palette.h"

#include <algorithm>

QString LookTexts::notAnInteger(const QString& text) {
    return QStringLiteral("“%1”不是有效的整数！").arg(text);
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
