#include "drawsetup/look/looksettings.h"

#include "datastore/lookstore.h"
#include "drawsetup/core/integertext.h"

#include <optional>

LookFields LoadLook(DbSession& db) {
    LookFields f;
    if (const std::optional<Look> l = LookStore(db).load()) {
        f.ztdx = QString::number(l->ztdx);
        f.ztlx = l->ztlx;
        f.ztys = l->ztys;
        f.title.btmc = l->btmc;
        f.title.leftr = QString::number(l->leftr);
        f.title.topr = QString::number(l->topr);
        f.frame.zpleft = QString::number(l->zpleft);
        f.frame.zptop = QString::number(l->zptop);
        f.frame.zpcd = QString::number(l->zpcd);
        f.frame.zpkd = QString::number(l->zpkd);
        f.stretch = l->stretch;
        f.zppath = l->zppath;
    }
    return f;
}

LookSaveResult SaveLook(DbSession& db, const LookFields& f) {
    using Kind = LookSaveResult::Kind;
    if (f.ztdx.isEmpty())
        return {Kind::Refused, LookTexts::kSizeEmpty};
    if (f.ztlx.isEmpty())
        return {Kind::Refused, LookTexts::kFontEmpty};

    // Every number is converted before anything is written, in the order
    // the update takes them.
    Look l;
    const std::pair<int*, const QString*> numbers[] = {
        {&l.ztdx, &f.ztdx},           {&l.leftr, &f.title.leftr}, {&l.topr, &f.title.topr},
        {&l.zpleft, &f.frame.zpleft}, {&l.zptop, &f.frame.zptop}, {&l.zpcd, &f.frame.zpcd},
        {&l.zpkd, &f.frame.zpkd}};
    for (const auto& [field, text] : numbers) {
        const auto v = ParseInteger(*text);
        if (!v)
            return {Kind::ConversionFailed, LookTexts::notAnInteger(*text)};
        *field = *v;
    }
    const QString range =
        LookTexts::outOfRange(l.ztdx, l.leftr, l.topr, l.zpleft, l.zptop, l.zpcd, l.zpkd);
    if (!range.isEmpty())
        return {Kind::Refused, range};
    l.ztlx = f.ztlx;
    l.ztys = f.ztys;
    l.btmc = f.title.btmc;
    l.stretch = f.stretch;
    l.zppath = f.zppath;
    LookStore(db).save(l);
    return {Kind::Saved, LookTexts::kSaved};
}
